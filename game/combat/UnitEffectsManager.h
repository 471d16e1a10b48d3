#pragma once

#include "engine/scene/Component.h"

// Ticks the status effects of every unit. Filled in by its own issue.
class UnitEffectsManager : public Engine::Component {};
