#include "game/combat/Projectile.h"

#include "game/combat/Ability.h"
#include "game/combat/Unit.h"

void Projectile::Setup(int32_t teamId, Unit* caster, ITargetable* target, Ability* ability) {
    _teamId = teamId;
    _caster = caster;
    _target = target;
    _ability = ability ? ability->weak_from_this() : std::weak_ptr<Ability>();
}
