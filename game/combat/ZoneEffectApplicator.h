#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/combat/CombatEnums.h"
#include "game/combat/Effect.h"
#include "game/combat/ITargetable.h"
#include "game/foundation/core/IUpdatable.h"

namespace Engine {
class Collider;
class ParticleSystem;
}

class Unit;

// A trigger volume of a level that applies its effects, every tick, to the units of one team standing
// inside it and meeting its condition.
class ZoneEffectApplicator : public Engine::Component, public IUpdatable {
public:
    ApplyCondition condition = ApplyCondition::None;
    // Seconds between applications; 0 or less: the zone never applies.
    float tickTimer = 0.0f;
    Engine::Ref<Engine::ParticleSystem> effectToPlay;
    std::vector<Effect> effects;
    int32_t targetTeam = 0;

    static void RegisterFields(Engine::TypeBinding<ZoneEffectApplicator>& b);

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void GameUpdate(float deltaTime) override;

    // Removes one entry of the target.
    void Remove(ITargetable* target);

    // Targets inside, in order of entry, one per entering collider (destroyed ones read empty).
    const std::vector<Engine::Ref<ITargetable>>& Entered() const { return _entered; }
    float Progress() const { return _progress; }

private:
    void ApplyToEntered();

    float _progress = 0.0f;
    std::vector<Engine::Ref<ITargetable>> _entered;
    // The entries as they stood when an application began: an effect that kills raises the death
    // event, whose handler edits `_entered` mid-walk.
    std::vector<Engine::Ref<ITargetable>> _walk;
    int _diedHandler = 0;
    bool _listening = false;
};
