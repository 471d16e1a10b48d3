#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/combat/ITargetable.h"
#include "game/combat/TickEffectApplier.h"
#include "game/foundation/core/IUpdatable.h"

class Ability;
class PoolableVFX;

// The scene object an aura lives on: it ticks the aura's applier and keeps its visual on the target.
class TickEffector : public Engine::Component, public IUpdatable {
public:
    void Setup(Ability* ability, ITargetable* target, Engine::TemplateRef vfx);
    // Returns the visual and destroys the effector's object; later calls do nothing.
    void SelfDestruct();

    void OnEnable() override;
    void OnDisable() override;
    void GameUpdate(float deltaTime) override;

    std::shared_ptr<Ability> SourceAbility() const { return _ability.lock(); }
    ITargetable* Target() const { return _target.Get(); }
    const Engine::TemplateRef& Vfx() const { return _prefab; }
    const TickEffectApplier* Applier() const { return _applier.get(); }
    PoolableVFX* Visual() const { return _effectVisual.Get(); }

private:
    std::weak_ptr<Ability> _ability;
    std::unique_ptr<TickEffectApplier> _applier;
    Engine::Ref<ITargetable> _target;
    Engine::TemplateRef _prefab;
    Engine::Ref<PoolableVFX> _effectVisual;
};
