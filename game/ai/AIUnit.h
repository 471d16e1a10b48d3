#pragma once

#include "game/combat/Unit.h"

// An army's fighting unit. Filled in by its own issue.
class AIUnit : public Unit {};
