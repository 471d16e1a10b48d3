/*
 * Ties five component types to the name strings they are registered under; the table lives in the
 * registry passed in, and nothing is kept between calls.
 */
#include "game/combat/RegisterBattleComponents.h"

#include "game/base/recruiting/CombatUnitSpawner.h"
#include "game/combat/CombatInitiator.h"
#include "game/combat/CombatPlayer.h"
#include "game/combat/CombatPortal.h"
#include "game/combat/UnitSpawner.h"

void RegisterBattleComponents(Engine::ComponentRegistry& registry) {
    registry.Register<CombatPlayer>("CombatPlayer");
    registry.Register<CombatInitiator>("CombatInitiator");
    registry.Register<UnitSpawner>("UnitSpawner");
    registry.Register<CombatPortal>("CombatPortal");
    registry.Register<CombatUnitSpawner>("CombatUnitSpawner");
}
