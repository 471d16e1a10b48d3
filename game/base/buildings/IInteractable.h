#pragma once

#include "engine/scene/Transform.h"

// A world object a character can act on.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual Engine::Transform* GetTransform() = 0;
};
