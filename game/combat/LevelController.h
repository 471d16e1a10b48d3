#pragma once

#include "engine/scene/Component.h"

// The battle's unit registry and level flow. Filled in by its own issue.
class LevelController : public Engine::Component {};
