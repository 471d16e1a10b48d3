#pragma once

#include <span>

#include "engine/scene/Object.h"
#include "game/combat/ITargetable.h"
#include "game/foundation/core/IUpdatable.h"

// Applies an ability's effects over time; ticked by its effector.
class EffectApplier : public IUpdatable {
public:
    explicit EffectApplier(ITargetable* target) : _initalTarget(target) {}
    ~EffectApplier() override = default;

    virtual void Init() = 0;
    // Valid until the next call.
    virtual std::span<ITargetable* const> GetTargets() = 0;
    virtual void Apply() = 0;
    void GameUpdate(float deltaTime) override = 0;

protected:
    Engine::Ref<ITargetable> _initalTarget;
};
