#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

// The orders icon above a unit. Filled in by its own issue.
class UnitStatusDisplay : public Engine::Component {
public:
    enum class Status : int32_t { None = 0, Defence = 1, Attack = 2 };
};
