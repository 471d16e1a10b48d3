#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/combat/EffectResult.h"
#include "game/combat/ITargetable.h"

class Ability;
class Unit;

// A unit's combat brain: its target, its aggro table and its abilities.
class CombatComponent : public Engine::Component {
public:
    // The unit is kept here; its abilities are made by their own issue.
    void Setup(Unit* unit);
    Unit* GetUnit() const;
    // Filled in by its own issue.
    void GameUpdate(float deltaTime);
    // Filled in by its own issue.
    void OnKilled();
    // Filled in by its own issue.
    void AddAggro(ITargetable* attacker, int32_t amount);
    // Hands the result of a hit to the caster.
    void ApplyFeedbackResult(Ability* ability, const EffectResult& result);

    // Filled in by its own issue.
    ITargetable* Target() const { return nullptr; }
    // Filled in by its own issue.
    bool HasTarget() const { return false; }
    // Filled in by its own issue.
    bool IsInAttackRange() { return false; }

private:
    Engine::Ref<Unit> _unit;
};
