/*
 * Points the object's forward from the camera to itself. The camera is looked up once, in Start,
 * so a later change of main camera is not followed.
 */
#include "game/presentation/effects/TurnToCamera.h"

#include "engine/camera/Camera.h"

void TurnToCamera::Start() {
    if (Engine::Camera* cam = Engine::Camera::main()) _cameraT.Reset(&cam->transform());
}

void TurnToCamera::LateUpdate() {
    Engine::Transform* cam = _cameraT.Get();
    if (!cam) return;
    const Engine::Vector3 direction = transform().position() - cam->position();
    // Within 1e-5 units there is no usable direction; the rotation stays.
    if (direction.sqrMagnitude() < 1e-10f) return;
    transform().SetForward(direction);
}
