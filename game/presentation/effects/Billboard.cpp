/*
 * Awake stores the main camera and the starting rotation once, and LateUpdate combines them; a
 * later change of main camera is not picked up.
 */
#include "game/presentation/effects/Billboard.h"

#include "engine/scene/ComponentRegistry.h"

void Billboard::RegisterFields(Engine::TypeBinding<Billboard>& b) {
    b.Field("ignoreOriginalRotation", &Billboard::ignoreOriginalRotation);
}

void Billboard::Awake() {
    _cam.Reset(Engine::Camera::main());
    _originalRotation = transform().rotation();
}

void Billboard::LateUpdate() {
    Engine::Camera* cam = _cam.Get();
    if (!cam) return;
    const Engine::Quaternion camRotation = cam->transform().rotation();
    // The product applies the original rotation first, then the camera's.
    transform().SetRotation(ignoreOriginalRotation ? camRotation : camRotation * _originalRotation);
}
