#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Object.h"
#include "game/combat/Ability.h"

class Unit;

// An ability that raises units: fresh ones around the caster or the bodies of the fallen.
class SummonAbility : public Ability {
public:
    enum class SummonType : int32_t { None = 0, Necromancy = 1 };

    using Ability::Ability;
    ~SummonAbility() override;

    bool CanActivate(ITargetable* target, float sqrDistance) override;
    void Kill() override;
    void HandleCastType(ITargetable* target) override;

    ITargetable* FindDeadTarget();
    void SummonDead();
    void Summon(Engine::Vector3 position);

    // The living summons; entries of destroyed units read empty.
    const std::vector<Engine::Ref<Unit>>& Summons() const { return _summons; }
    ITargetable* ActiveSummonTarget() const { return _activeSummonTarget.Get(); }

private:
    struct Listening {
        Engine::Ref<Unit> unit;
        int handler = 0;
    };

    void OnSummonKilled(Unit* unit);
    int32_t LivingSummons();

    std::vector<Engine::Ref<Unit>> _summons;
    Engine::Ref<ITargetable> _activeSummonTarget;
    // Every summon's death handler, so none outlives the ability.
    std::vector<Listening> _listening;
};
