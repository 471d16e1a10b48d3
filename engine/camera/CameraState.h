#pragma once

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace Engine {

// The pose and lens a virtual camera asks of the real one; what blends mix.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
        return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
                Mathf::Lerp(a.fieldOfView, b.fieldOfView, t)};
    }
};

} // namespace Engine
