#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

// Closes the way into a base area: a collider among its children, and a lock sign while locked.
class BaseAreaBlocker : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> lockObject;

    static void RegisterFields(Engine::TypeBinding<BaseAreaBlocker>& b);

    // The first collider on this object or its active children.
    void EnableCollider();
    void ToggleLock(bool value);
};
