/*
 * Reports whether the character's combat target is in attack range and, if asked to, keeps the
 * camera following that target. The nearby colliders play no part, as the target comes from the
 * combat component.
 */
#include "game/base/character/EngageComponent.h"

#include "game/base/controls/CameraManager.h"
#include "game/combat/CombatComponent.h"
#include "game/foundation/core/The.h"

void EngageComponent::Awake() {
    _combat = GetComponent<CombatComponent>();
}

bool EngageComponent::DoAction(std::span<Engine::Collider* const> objectsNonAlloc) {
    (void)objectsNonAlloc;
    // Without a combat component it never claims the step.
    if (!_combat) return false;
    const bool in = _combat->IsInAttackRange();
    if (controlCamera) UpdateCameraFollows();
    // True ends the character's step, so components ordered later wait while a target is in range.
    return in;
}

void EngageComponent::UpdateCameraFollows() {
    CameraManager* cameras = The::CameraManager.Get();
    if (ITargetable* target = _combat ? _combat->Target() : nullptr) {
        Engine::Transform* t = target->GetTransform();
        // The camera is touched only when the target changes, not on each step.
        if (t != _lastTarget.Get()) {
            if (cameras) cameras->RemoveFollowTarget(_lastTarget.Get());
            if (t && cameras) cameras->AddFollowTarget(t);
            _lastTarget = t;
        }
        return;
    }
    if (_lastTarget && cameras) cameras->RemoveFollowTarget(_lastTarget.Get());
    _lastTarget = nullptr;
}

void EngageComponent::RegisterFields(Engine::TypeBinding<EngageComponent>& b) {
    b.Field("controlCamera", &EngageComponent::controlCamera);
}
