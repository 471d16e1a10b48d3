#pragma once

#include "game/combat/Unit.h"

// A tower or main building placed in a battle level. Filled in by its own issue.
class TowerUnit : public Unit {};
