/*
 * Drives the noise gain of the camera on the same object with a tween: Awake finds the camera, and
 * Shake runs the strength curve over shakeDuration.
 */
#include "game/base/controls/VirtualCameraShake.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"

void VirtualCameraShake::RegisterFields(Engine::TypeBinding<VirtualCameraShake>& b) {
    b.Field("shakeStrengthCurve", &VirtualCameraShake::shakeStrengthCurve)
        .Field("shakeDuration", &VirtualCameraShake::shakeDuration);
}

void VirtualCameraShake::Awake() {
    _noise = GetComponent<Engine::VirtualCamera>();
}

void VirtualCameraShake::Shake() {
    Engine::Tweens::Value(0.0f, 1.0f, shakeDuration,
                          [this](float value) {
                              // The camera is checked on each step because it may be gone before
                              // the tween ends.
                              if (_noise) _noise->noiseAmplitudeGain = shakeStrengthCurve.Evaluate(value);
                          })
        .SetTarget(this)
        .OnComplete([this] {
            // Brings the camera to rest even if the curve does not end at zero.
            if (_noise) _noise->noiseAmplitudeGain = 0.0f;
        });
}
