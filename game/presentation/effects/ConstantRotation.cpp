/*
 * Start falls back to the component's own transform when no target is set, and Update turns the
 * target by the frame's share of the rate.
 */
#include "game/presentation/effects/ConstantRotation.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

void ConstantRotation::RegisterFields(Engine::TypeBinding<ConstantRotation>& b) {
    b.Field("target", &ConstantRotation::target)
        .Field("rotation", &ConstantRotation::rotation)
        .Field("useUnscaledDelta", &ConstantRotation::useUnscaledDelta);
}

void ConstantRotation::Start() {
    if (!target) target.Reset(&transform());
}

void ConstantRotation::Update() {
    Engine::Transform* t = target.Get();
    if (!t) return;
    const float dt = useUnscaledDelta ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
    // Scaling by the delta makes the speed independent of frame rate: 90 degrees per second over
    // 0.02 seconds turns 1.8.
    t->Rotate(rotation * dt);
}
