#pragma once

#include "engine/scene/Object.h"
#include "game/combat/Ability.h"

class TickEffector;

// An ability whose cast leaves an effector in the scene that acts over time.
class AuraAbility : public Ability {
public:
    using Ability::Ability;

    bool CanActivate(ITargetable* target, float sqrDistance) override;
    void Kill() override;
    void HandleCastType(ITargetable* target) override;

    TickEffector* Effector() const { return _effector.Get(); }
    bool HasEffector() const { return _hasEffector; }

private:
    Engine::Ref<TickEffector> _effector;
    // An effector that ended by itself still counts: only Kill clears it.
    bool _hasEffector = false;
};
