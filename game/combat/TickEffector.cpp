#include "game/combat/TickEffector.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/combat/Ability.h"

void TickEffector::Setup(Ability* ability, ITargetable* target, Engine::TemplateRef vfx) {
    _ability = ability ? ability->weak_from_this() : std::weak_ptr<Ability>();
    _target = target;
    _vfx = std::move(vfx);
}

void TickEffector::SelfDestruct() {
    if (!IsAlive() || !gameObject().IsAlive()) return;
    world().Destroy(&gameObject());
}
