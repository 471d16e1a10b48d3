/*
 * Registers the unit, level, strategy and effect component types in the registry passed in, each
 * under a string spelled like its class. Level is the one name looked up first; the others are
 * registered without asking whether they are there already. No component is created here, and no
 * state is kept outside the registry.
 */
#include "game/combat/RegisterCombatComponents.h"

#include "game/ai/AICharacterUnit.h"
#include "game/ai/AIFighter.h"
#include "game/ai/AIUnit.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/CombatLevelLayout.h"
#include "game/combat/CombatSceneManager.h"
#include "game/combat/Level.h"
#include "game/combat/LevelController.h"
#include "game/combat/MainBuildingUnit.h"
#include "game/combat/PlayerCharacterUnit.h"
#include "game/combat/PlayerMainBuildingUnit.h"
#include "game/combat/Projectile.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/TowerUnit.h"
#include "game/combat/TickEffector.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitArea.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/combat/UnitSpot.h"
#include "game/combat/UnitStatusDisplay.h"
#include "game/combat/WatchtowerUnit.h"
#include "game/combat/ZoneEffectApplicator.h"

void RegisterCombatComponents(Engine::ComponentRegistry& registry) {
    // The string is what data refers to, and it is separate from the C++ name: renaming the class
    // leaves the string as it was, while changing the string breaks files that still use the old
    // one. A new component type needs its own line here before scene or template files can name
    // it.
    registry.Register<Unit>("Unit");
    registry.Register<AIUnit>("AIUnit");
    registry.Register<AICharacterUnit>("AICharacterUnit");
    registry.Register<AIFighter>("AIFighter");
    registry.Register<CombatComponent>("CombatComponent");
    registry.Register<UnitEffectsManager>("UnitEffectsManager");
    registry.Register<StrategyManager>("StrategyManager");
    registry.Register<LevelController>("LevelController");
    // The player's types may have registered it already.
    if (!registry.Has("Level")) registry.Register<Level>("Level");
    registry.Register<UnitArea>("UnitArea");
    registry.Register<UnitSpot>("UnitSpot");
    registry.Register<UnitStatusDisplay>("UnitStatusDisplay");
    registry.Register<CombatLevelLayout>("CombatLevelLayout");
    registry.Register<TowerUnit>("TowerUnit");
    registry.Register<MainBuildingUnit>("MainBuildingUnit");
    registry.Register<PlayerMainBuildingUnit>("PlayerMainBuildingUnit");
    registry.Register<PlayerCharacterUnit>("PlayerCharacterUnit");
    registry.Register<WatchtowerUnit>("WatchtowerUnit");
    registry.Register<CombatSceneManager>("CombatSceneManager");
    registry.Register<Projectile>("Projectile");
    registry.Register<TickEffector>("TickEffector");
    registry.Register<ZoneEffectApplicator>("ZoneEffectApplicator");
}
