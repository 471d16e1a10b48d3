#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/combat/ITargetable.h"

class Ability;
class Unit;

// A pooled shot flying from a caster to its target; here it is only set up. Its flight and its hit
// (back through Ability::OnProjectileHit): Filled in by its own issue.
class Projectile : public Engine::Component {
public:
    void Setup(int32_t teamId, Unit* caster, ITargetable* target, Ability* ability);

    int32_t TeamId() const { return _teamId; }
    Unit* Caster() const { return _caster.Get(); }
    ITargetable* Target() const { return _target.Get(); }
    // Empty once the ability that fired it is gone.
    std::shared_ptr<Ability> SourceAbility() const { return _ability.lock(); }

private:
    int32_t _teamId = 0;
    Engine::Ref<Unit> _caster;
    Engine::Ref<ITargetable> _target;
    std::weak_ptr<Ability> _ability;
};
