/*
 * Works out on request what a virtual camera asks of the view, and enters the camera in the
 * world's CameraSystem for as long as it is enabled. State computes its result afresh from the
 * fields, the targets and the scaled time, and writes nothing back. Its order matters: the
 * position comes first because the aim is measured from it, and the wobble is applied last, on top
 * of the aim.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/DollyPath.h"
#include "engine/camera/TargetGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
Vector3 TargetPoint(const Transform& target) {
    if (auto* group = target.GetComponent<TargetGroup>()) return group->Center();
    return target.position();
}

// Two incommensurate waves, so the wobble does not visibly repeat.
constexpr float kPitchHz = 4.7f;
constexpr float kYawHz = 6.1f;
} // namespace

void VirtualCamera::RegisterFields(TypeBinding<VirtualCamera>& b) {
    b.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("noiseAmplitudeGain", &VirtualCamera::noiseAmplitudeGain)
        .Field("noiseFrequencyGain", &VirtualCamera::noiseFrequencyGain)
        .Field("path", &VirtualCamera::path)
        .Field("pathPosition", &VirtualCamera::pathPosition);
}

CameraState VirtualCamera::State() const {
    CameraState state;
    state.fieldOfView = fieldOfView;
    if (path) {
        state.position = path->EvaluatePosition(pathPosition);
    } else if (follow) {
        state.position = TargetPoint(*follow) + followOffset;
    } else {
        state.position = transform().position();
    }

    state.rotation = transform().rotation();
    if (lookAt) {
        Vector3 direction = TargetPoint(*lookAt) + lookAtOffset - state.position;
        // A target at the camera's own position gives no direction to look along. Below a squared
        // length of 1e-8 (0.0001 units) the transform's own rotation stays.
        if (direction.sqrMagnitude() > 1e-8f) state.rotation = Quaternion::LookRotation(direction);
    }

    if (noiseAmplitudeGain != 0.0f) {
        float t = Time::time() * noiseFrequencyGain * 2.0f * Mathf::PI;
        float amplitude = NoiseDegrees * noiseAmplitudeGain;
        // Multiplied on the right, so pitch and yaw turn about the aimed camera's own axes. The
        // phase of 1 keeps both waves from starting at zero together.
        state.rotation = state.rotation * Quaternion::Euler(std::sin(t * kPitchHz) * amplitude,
                                                            std::sin(t * kYawHz + 1.0f) * amplitude, 0);
    }
    return state;
}

void VirtualCamera::OnEnable() {
    _activationStamp = world().GetOrAddService<CameraSystem>().AddVirtualCamera(this);
}

void VirtualCamera::OnDisable() {
    // Looks the system up without creating it, so disabling while no CameraSystem exists does
    // nothing.
    if (auto* system = world().FindService<CameraSystem>()) system->RemoveVirtualCamera(this);
}

} // namespace Engine
