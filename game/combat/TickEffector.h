#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/combat/ITargetable.h"

class Ability;

// The scene object an aura lives on; here it only stores its aura and removes its object. Its ticking
// and visual: Filled in by its own issue.
class TickEffector : public Engine::Component {
public:
    void Setup(Ability* ability, ITargetable* target, Engine::TemplateRef vfx);
    // Destroys the effector's object; later calls do nothing.
    void SelfDestruct();

    std::shared_ptr<Ability> SourceAbility() const { return _ability.lock(); }
    ITargetable* Target() const { return _target.Get(); }
    const Engine::TemplateRef& Vfx() const { return _vfx; }

private:
    std::weak_ptr<Ability> _ability;
    Engine::Ref<ITargetable> _target;
    Engine::TemplateRef _vfx;
};
