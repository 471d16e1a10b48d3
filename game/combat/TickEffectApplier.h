#pragma once

#include <memory>
#include <vector>

#include "game/combat/EffectApplier.h"

class Ability;

// An aura's effects at the first update and then every tick, for its duration or, without one, until
// its initial target is gone. A tick time of 0 or less means the first application only.
class TickEffectApplier : public EffectApplier {
public:
    TickEffectApplier(Ability* ability, ITargetable* target);

    void Init() override;
    std::span<ITargetable* const> GetTargets() override;
    void Apply() override;
    void GameUpdate(float deltaTime) override;
    // The tick counter step alone.
    void UpdateTick(float deltaTime);

    bool IsDone() const { return _completed; }

protected:
    float _duration = 0.0f;
    float _durationProgress = 0.0f;
    float _tickProgress = 0.0f;
    float _tickTimewr = 0.0f;
    std::vector<ITargetable*> _cache;
    bool _initialized = false;
    bool _completed = false;
    std::weak_ptr<Ability> _ability;
};
