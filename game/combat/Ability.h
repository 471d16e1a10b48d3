#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "game/combat/Effect.h"
#include "game/foundation/core/IUpdatable.h"
#include "game/foundation/data/AbilityData.h"

class CombatComponent;
class ITargetable;
class Unit;

// The runtime form of one ability definition, owned by a unit's combat component. Ticked by the
// component, never subscribed.
class Ability : public IUpdatable {
public:
    Ability(std::string uid, Engine::AssetRef<AbilityData> data, CombatComponent* combat);
    ~Ability() override = default;

    const AbilityData* Data() const { return _data.get(); }
    float Range() const { return _data ? _data->range : 0.0f; }
    float Cooldown() const { return _cooldownProgress; }
    float CastProgress() const { return _castProgress; }
    bool IsActive() const { return _active; }
    const std::string& UID() const { return _uid; }
    // The unit that casts it; empty once the owner is gone.
    Unit* Caster() const;

    // Filled in by its own issue.
    void GameUpdate(float deltaTime) override;

    // The caster side of the damage pipeline: aggro, scaling, the hit and the feedback.
    void ApplyEffects(ITargetable* target);
    void ApplyEffects(std::span<ITargetable* const> targets);
    // In place: a Range value drawn, each DealDamage entry scaled by the caster's final Damage.
    void ModifyByCaster(std::vector<Effect>& effects) const;
    // In place: each damage effect takes the list's Damage modifiers for the same hit.
    static void ModifyEffects(std::vector<Effect>& effects);

private:
    std::string _uid;
    Engine::AssetRef<AbilityData> _data;
    Engine::Ref<CombatComponent> _combat;
    float _cooldownProgress = 0.0f;
    float _castProgress = 0.0f;
    bool _active = false;
    // The scaled copy of the effect list, reused from hit to hit.
    std::vector<Effect> _scaledEffects;
};
