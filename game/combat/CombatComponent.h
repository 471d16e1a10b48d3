#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "game/combat/EffectResult.h"
#include "game/combat/ITargetable.h"
#include "game/foundation/data/AbilityData.h"

namespace Engine {
class Collider;
}

class Ability;
class Unit;

// A unit's combat brain: its target, its aggro table and its abilities.
class CombatComponent : public Engine::Component {
public:
    using AggroEntry = std::pair<Engine::Ref<ITargetable>, float>;

    // Aggro given to a target proposed from outside.
    static constexpr int32_t SUGGESTED_TARGET_AGGRO = 1000;
    // The surroundings scan of every unit shares this buffer; hits past it are not seen.
    static std::array<Engine::Collider*, 20> targets;

    // A target proposed from outside (the player's tap); taken by the next update once available.
    Engine::Ref<ITargetable> SuggestedTarget;

    CombatComponent();
    ~CombatComponent() override;

    void Setup(Unit* unit);
    void AddAbility(const std::string& abilityId, Engine::AssetRef<AbilityData> data);
    // Takes effect at the end of the next ability pass.
    void RemoveAbility(const std::string& id);
    void PlayAbility(Ability* ability, ITargetable* target);
    void GameUpdate(float deltaTime);

    Unit* GetUnit() const;
    ITargetable* Target() const { return _target.Get(); }
    const std::vector<std::shared_ptr<Ability>>& Abilities() const { return _abilities; }
    // In insertion order; entries may name targets that are gone.
    const std::vector<AggroEntry>& AggroTable() const { return _aggro; }
    float TargetLookingTimer() const { return _targetLookingTimer; }
    float SqrDistanceToTarget() const { return _sqrDistanceToTarget; }

    bool HasTarget() const;
    bool IsInAttackRange();
    bool InAttackRange();
    bool InDeAggroRange();
    float GetAbilityRange() const;
    float GetAggroRadius() const;
    float GetDeAggroRadius() const;
    Engine::Vector3 GetTargetPosition() const;

    void AddAggro(ITargetable* attacker, int32_t amount);
    // Hands the result of a hit to the caster.
    void ApplyFeedbackResult(Ability* ability, const EffectResult& result);
    void OnKilled();
    void OnUnitMove();

    // The steps of the per-frame update.
    bool CanTarget(ITargetable* target);
    void SetTarget(ITargetable* target);
    void ResetTarget();
    bool CanDeaggro();
    bool IsHighestAggro() const;
    void LookForTarget();
    void FindAggroTarget();
    void FindNewTarget();
    void CheckIfTargetStillAvailable();
    void CheckIfEngaged(bool wasEngaged);
    void ToggleEngaged(bool engaged);
    void UseAbilities(float deltaTime);
    void RemoveNoLongerUsableAbilities();

private:
    std::vector<AggroEntry> _aggro;
    std::vector<std::shared_ptr<Ability>> _abilities;
    std::vector<std::string> _abilitiesToRemove;
    Engine::Ref<ITargetable> _target;
    Engine::Ref<Unit> _unit;
    float _sqrDistanceToTarget = 0.0f;
    float _targetLookingTimer = 0.0f;
};
