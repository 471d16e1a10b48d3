#pragma once

#include "game/base/buildings/Building.h"

// The cauldron building: its altar may start a new ritual while one is still playing.
class Cauldron : public Building {};
