/*
 * Plays the unit's attack sound at the object's own position when an animation event named
 * AttackSound arrives, and tells the sender whether the event was consumed.
 */
#include "game/presentation/sound/UnitAnimEventSounds.h"

#include "engine/scene/Transform.h"

void UnitAnimEventSounds::RegisterFields(Engine::TypeBinding<UnitAnimEventSounds>& b) {
    b.Field("attack", &UnitAnimEventSounds::attack);
}

void UnitAnimEventSounds::AttackSound() {
    if (attack) attack->Play3D(transform().position(), 1.0f);
}

bool UnitAnimEventSounds::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName != "AttackSound") return false;
    AttackSound();
    return true;
}
