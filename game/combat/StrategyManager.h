#pragma once

#include "engine/scene/Component.h"

// The battle teams and their orders. Filled in by its own issue.
class StrategyManager : public Engine::Component {};
