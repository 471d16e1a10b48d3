#pragma once

#include "engine/core/Vector.h"

namespace Engine {

class Collider;

// One hit of a ray or sphere cast; collider is null when nothing was hit.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

} // namespace Engine
