#pragma once

#include <string>

#include "engine/core/Vector.h"

// A world target that a screen-edge pointer can aim at.
class IPointable {
public:
    virtual ~IPointable() = default;
    virtual Engine::Vector3 GetPointerTarget() const = 0;
    // The sprite shown inside the pointer; empty for none.
    virtual std::string GetPointerIcon() const = 0;
};
