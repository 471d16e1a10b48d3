/*
 * Follows the live virtual camera with this object's transform and eases from one view to the
 * next. UpdateRig calls Refresh to notice a change, reads the live camera's state, mixes it with
 * the blend's starting pose and hands the result to Apply. Apply keeps that result in _output, and
 * the next blend starts from it, so a change in mid-blend continues from the pose last applied.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

void CameraBrain::RegisterFields(TypeBinding<CameraBrain>& b) {
    b.Field("defaultBlendDuration", &CameraBrain::defaultBlendDuration);
}

VirtualCamera* CameraBrain::ActiveVirtualCamera() {
    Refresh();
    return _active.Get();
}

bool CameraBrain::IsBlending() {
    return ActiveBlend() != nullptr;
}

CameraBlend* CameraBrain::ActiveBlend() {
    Refresh();
    return _blend ? &*_blend : nullptr;
}

void CameraBrain::Refresh() {
    CameraSystem* system = world().FindService<CameraSystem>();
    VirtualCamera* best = system ? system->HighestPriority() : nullptr;
    if (best == _active.Get()) return;
    VirtualCamera* previous = _active.Get();
    // _active and _blend are settled before activated is raised, so a handler that queries this
    // brain finds the new camera and can already change its blend.
    _active.Reset(best);
    _blend.reset();
    if (!best) return;
    if (_hasOutput && defaultBlendDuration > 0.0f) {
        _blend = CameraBlend{};
        _blend->from = _output;
        _blend->to.Reset(best);
        _blend->duration = defaultBlendDuration;
        _blend->_startFrame = Time::frameCount();
    }
    activated.Invoke(best, previous);
}

void CameraBrain::UpdateRig(float deltaTime) {
    Refresh();
    VirtualCamera* active = _active.Get();
    if (!active) return;
    CameraState target = active->State();
    if (_blend) {
        // Time does not count in the frame the blend began, which leaves progress at 0 for that
        // step.
        if (_blend->_startFrame != Time::frameCount()) _blend->elapsed += deltaTime;
        if (_blend->elapsed >= _blend->duration) {
            _blend.reset();
        } else {
            // Only the start is frozen; target was read this step, so the blend closes in on a
            // camera that may itself be moving. With a duration of 2 and 0.5 elapsed, progress is
            // 0.25 before easing.
            target =
                CameraState::Lerp(_blend->from, target, Mathf::SmoothStep(0.0f, 1.0f, _blend->progress()));
        }
    }
    Apply(target);
}

void CameraBrain::Apply(const CameraState& state) {
    _output = state;
    _hasOutput = true;
    transform().SetPositionAndRotation(state.position, state.rotation);
    if (auto* camera = GetComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
}

void CameraBrain::OnEnable() {
    world().GetOrAddService<CameraSystem>().AddBrain(this);
}

void CameraBrain::OnDisable() {
    if (auto* system = world().FindService<CameraSystem>()) system->RemoveBrain(this);
}

} // namespace Engine
