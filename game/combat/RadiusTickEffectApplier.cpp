/*
 * Finds the units an aura reaches at a tick by a sphere query around the initial target, then
 * keeps those on the chosen side. The list is rebuilt on each call, so units that walk in or out
 * are picked up at the next tick.
 */
#include "game/combat/RadiusTickEffectApplier.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/combat/Ability.h"
#include "game/foundation/data/AbilityData.h"
#include "game/foundation/data/GameUtils.h"

// Shared by all appliers and overwritten by each query, so its contents mean nothing afterwards.
// It caps one query at 40 colliders.
std::array<Engine::Collider*, 40> RadiusTickEffectApplier::result{};

// Without ability data the radius stays 0.
RadiusTickEffectApplier::RadiusTickEffectApplier(Ability* ability, ITargetable* target)
    : TickEffectApplier(ability, target) {
    if (ability && ability->Data()) {
        _radius = ability->Data()->aoeRadius;
        _auraTarget = static_cast<int>(ability->Data()->auraTarget);
    }
}

// The returned span views the member list and is valid only until the next call.
std::span<ITargetable* const> RadiusTickEffectApplier::GetTargets() {
    // The list is a reused member; availability is checked when the effects are applied.
    _cache.clear();
    ITargetable* centre = _initalTarget.Get();
    if (!centre) return {};
    const int team = centre->GetTeamId();
    const int count = Engine::Physics::OverlapSphereNonAlloc(centre->GetPosition(CharacterBody::Bone::Root), _radius,
                                                             result, TargetLayers);
    for (int i = 0; i < count; ++i) {
        ITargetable* target = result[static_cast<size_t>(i)]->gameObject().GetComponent<ITargetable>();
        if (!target) continue;
        // Sides are judged from the team of the unit at the centre, not from the caster's.
        if (GameUtils::EnemyTargetCheck(team, target->GetTeamId(), static_cast<AbilityData::Target>(_auraTarget)))
            _cache.push_back(target);
    }
    return _cache;
}
