#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/AnimationCurve.h"

namespace Engine {
class VirtualCamera;
template <class T> class TypeBinding;
} // namespace Engine

// Shakes the virtual camera on this object through its noise gain, following a strength curve.
class VirtualCameraShake : public Engine::Component {
public:
    // Over 0..1 of the shake.
    Engine::AnimationCurve shakeStrengthCurve;
    float shakeDuration = 3.0f;

    static void RegisterFields(Engine::TypeBinding<VirtualCameraShake>& b);

    void Awake() override;
    void Shake();

private:
    Engine::Ref<Engine::VirtualCamera> _noise;
};
