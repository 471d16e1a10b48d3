/*
 * Casts an aura by creating an effector object in the scene and keeping a reference to it, so that
 * Kill can end it along with the ability. Other ability types fall through to the base class.
 */
#include "game/combat/AuraAbility.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/combat/TickEffector.h"
#include "game/foundation/data/AbilityData.h"

bool AuraAbility::CanActivate(ITargetable* target, float sqrDistance) {
    if (!_data) return false;
    // An aura without cooldown or not aimed at enemies skips the range and target checks and is
    // refused while an effector is recorded.
    if (_data->cooldown <= 0.0f || _data->target != AbilityData::Target::Enemy) return !_hasEffector;
    return Ability::CanActivate(target, sqrDistance);
}

void AuraAbility::Kill() {
    Ability::Kill();
    if (TickEffector* effector = _effector.Get()) effector->SelfDestruct();
    _effector = nullptr;
    _hasEffector = false;
}

void AuraAbility::HandleCastType(ITargetable* target) {
    if (!_data || _data->type != AbilityData::Type::Aura) {
        Ability::HandleCastType(target);
        return;
    }
    Engine::GameObject* object = Engine::World::Current().CreateGameObject("Effector");
    TickEffector* effector = object->AddComponent<TickEffector>();
    _effector = effector;
    _hasEffector = true;
    effector->Setup(this, GetTarget(target), GetSpellVFX());
}
