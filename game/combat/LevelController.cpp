#include "game/combat/LevelController.h"

#include "engine/core/Quaternion.h"
#include "engine/scene/World.h"
#include "game/ai/AIUnit.h"
#include "game/base/buildings/BaseManager.h"
#include "game/combat/UnitArea.h"
#include "game/devtools/ArenaSceneManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"

std::shared_ptr<StrategyManager::Team> LevelController::TeamRecord(int32_t team) const {
    // The battle and the test arenas keep their teams in the strategy manager; elsewhere (the base)
    // a recruit stands in the base's formation area.
    const bool arena = dynamic_cast<ArenaSceneManager*>(The::CoreSceneManager.Get()) != nullptr;
    if (GameUtils::IsScene(GameUtils::COMBAT_SCENE) || arena)
        return The::Strategy ? The::Strategy->GetTeam(team) : nullptr;
    UnitArea* area = The::BaseManager ? The::BaseManager->GetUnitArea() : nullptr;
    return std::make_shared<StrategyManager::Team>(0, nullptr, area);
}

AIUnit* LevelController::CreateUnit(int32_t team, const std::string& unitId, Engine::Vector3 position,
                                    StrategyManager::Orders orders,
                                    UnitBehaviourTree::BehaviourType behaviourOverride) {
    if (!The::Resources || !The::Resources->database || !The::Resources->database->units) return nullptr;
    const UnitDatabase& units = *The::Resources->database->units;
    // Authored data is trusted: an unknown id fails like the database's own look-up.
    const Engine::AssetRef<UnitData> data = units.map.at(unitId);
    if (!data || !units.unitDefaultPrefab) return nullptr;

    Engine::World& w = world();
    Engine::GameObject* object =
        w.Instantiate(*units.unitDefaultPrefab, position, Engine::Quaternion::identity());
    AIUnit* unit = object->GetComponent<AIUnit>();
    if (!unit) {
        w.Destroy(object);
        return nullptr;
    }
    const Engine::TemplateRef visual = data->prefab ? data->prefab : units.GetDefaultPrefab();
    if (visual) w.Instantiate(*visual, &object->transform());

    unit->Setup(TeamRecord(team), data, orders);
    // Filled in by its own issue: the behaviour tree, the bought sound, the orders icon and the
    // registry's list.
    (void)behaviourOverride;
    GameEvents::OnUnitCreated.Invoke(unit);
    return unit;
}
