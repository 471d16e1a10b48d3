/*
 * Applies one rotation step per frame to every target that still resolves. The delta is read once
 * before the loop, so all targets turn by the same amount.
 */
#include "game/presentation/effects/ConstantRotationMultiTarget.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

void ConstantRotationMultiTarget::RegisterFields(Engine::TypeBinding<ConstantRotationMultiTarget>& b) {
    b.Field("rotation", &ConstantRotationMultiTarget::rotation)
        .Field("useUnscaledDelta", &ConstantRotationMultiTarget::useUnscaledDelta)
        .Field("targets", &ConstantRotationMultiTarget::targets);
}

void ConstantRotationMultiTarget::Start() {
    // Tests the list's length only; a list of empty references keeps the component.
    if (targets.empty()) world().Destroy(this);
}

void ConstantRotationMultiTarget::Update() {
    const float dt = useUnscaledDelta ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
    // An empty reference is skipped and the others keep turning.
    for (const auto& ref : targets)
        if (Engine::Transform* t = ref.Get()) t->Rotate(rotation * dt);
}
