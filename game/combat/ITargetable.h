#pragma once

#include "engine/scene/Transform.h"

// What combat can aim at. Filled in by its own issue.
class ITargetable {
public:
    virtual ~ITargetable() = default;
    virtual Engine::Transform* GetTransform() = 0;
};
