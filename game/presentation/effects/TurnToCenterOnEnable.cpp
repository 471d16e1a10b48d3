#include "game/presentation/effects/TurnToCenterOnEnable.h"

#include "engine/core/Quaternion.h"

void TurnToCenterOnEnable::OnEnable() {
    const Engine::Vector3 toCenter = Engine::Vector3::zero() - transform().position();
    // At the origin there is no direction to face: a zero forward is the identity turn, never NaN.
    if (toCenter.magnitude() <= 1e-5f) {
        transform().SetRotation(Engine::Quaternion::identity());
        return;
    }
    transform().SetForward(toCenter.normalized());
}
