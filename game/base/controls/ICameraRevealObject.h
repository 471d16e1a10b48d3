#pragma once

#include "engine/time/Routine.h"

namespace Engine {
class Transform;
}

// Something a reveal sequence shows: where the camera looks and what it waits for meanwhile.
class ICameraRevealObject {
public:
    virtual ~ICameraRevealObject() = default;
    // Null when there is nothing to look at; the reveal then skips the object.
    virtual Engine::Transform* GetTarget() = 0;
    // Runs on the camera director while the object is shown.
    virtual Engine::Routine OnReveal() = 0;
};
