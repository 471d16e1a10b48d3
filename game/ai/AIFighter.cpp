/*
 * Adds to the character unit what the armies' fighters need: Attack lets the base act first and
 * then fires the animation matching the ability's type, and OnTargeted spreads aggro to nearby
 * mates. Team 0 takes no part in that call for help.
 */
#include "game/ai/AIFighter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/base/character/Character.h"
#include "game/base/character/CharacterBody.h"
#include "game/combat/Ability.h"
#include "game/foundation/data/AbilityData.h"

void AIFighter::Attack(Ability* ability, ITargetable* target) {
    AICharacterUnit::Attack(ability, target);
    CharacterBody* body = Body();
    const AbilityData* data = ability ? ability->Data() : nullptr;
    if (!body || !data) return;
    switch (data->type) {
    case AbilityData::Type::Melee:
        body->SetTrigger(Character::hit);
        break;
    case AbilityData::Type::Projectile:
        body->SetTrigger(Character::shoot);
        break;
    default:
        body->SetTrigger(Character::cast_finished);
        break;
    }
}

bool AIFighter::CanUseAbilities() {
    return AICharacterUnit::CanUseAbilities() && !IsMoving();
}

void AIFighter::OnTargeted(Unit* attacker) {
    if (GetTeamId() == 0 || !Data()) return;
    // Writes into the fixed member array and allocates nothing; at most ten colliders fit, so
    // further neighbours are not alerted.
    const int count = Engine::Physics::OverlapSphereNonAlloc(transform().position(), Data()->aggroOnRadius,
                                                             _nearbyTeammates.data(), NearbyTeammatesSize,
                                                             TeammateLayerMask);
    const int32_t team = GetTeamId();
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = _nearbyTeammates[static_cast<size_t>(i)];
        AIFighter* mate = collider ? collider->gameObject().GetComponent<AIFighter>() : nullptr;
        // The layer holds units of any team, so the team is compared here. Each collider found on
        // a mate adds an aggro of 1.
        if (mate && mate->GetTeamId() == team) mate->ApplyAggro(attacker, 1);
    }
}
