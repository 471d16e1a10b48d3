#include "game/combat/RegisterCombatComponents.h"

#include "game/ai/AIUnit.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/LevelController.h"
#include "game/combat/Projectile.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/TickEffector.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitEffectsManager.h"

void RegisterCombatComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Unit>("Unit");
    registry.Register<AIUnit>("AIUnit");
    registry.Register<CombatComponent>("CombatComponent");
    registry.Register<UnitEffectsManager>("UnitEffectsManager");
    registry.Register<StrategyManager>("StrategyManager");
    registry.Register<LevelController>("LevelController");
    registry.Register<Projectile>("Projectile");
    registry.Register<TickEffector>("TickEffector");
}
