/*
 * Builds the two teams from a level's towers and areas, creates units from the database and ticks
 * the battle. SetLevel comes before useful updates, since GameUpdate does nothing without a level;
 * Init supplies the checker that is ticked last. CreateUnit ends in AddUnit, which parents, snaps,
 * registers and announces the unit. KillUnit merely queues a unit, and the next GameUpdate takes
 * it off the list before towers and checker run.
 */
#include "game/combat/LevelController.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/World.h"
#include "game/ai/AIUnit.h"
#include "game/ai/AnimalSpawner.h"
#include "game/base/buildings/BaseManager.h"
#include "game/combat/Level.h"
#include "game/combat/MainBuildingUnit.h"
#include "game/combat/TowerUnit.h"
#include "game/combat/UnitArea.h"
#include "game/combat/UnitStatusDisplay.h"
#include "game/devtools/ArenaSceneManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"

namespace {

// How far a new unit may be moved to stand on the walkable mesh.
constexpr float kSnapDistance = 10.0f;

} // namespace

LevelController::LevelController() = default;
LevelController::~LevelController() = default;

std::shared_ptr<StrategyManager::Team> LevelController::TeamRecord(int32_t team) const {
    // The battle and the test arenas keep their teams in the strategy manager; elsewhere (the base)
    // a recruit stands in the base's formation area.
    const bool arena = dynamic_cast<ArenaSceneManager*>(The::CoreSceneManager.Get()) != nullptr;
    // Without a strategy manager the record is null, and CreateUnit passes that null on to Setup.
    if (GameUtils::IsScene(GameUtils::COMBAT_SCENE) || arena)
        return The::Strategy ? The::Strategy->GetTeam(team) : nullptr;
    UnitArea* area = The::BaseManager ? The::BaseManager->GetUnitArea() : nullptr;
    // Each call makes a fresh record with team number 0, whatever team was asked for, and with no
    // main building and no enemy set.
    return std::make_shared<StrategyManager::Team>(0, nullptr, area);
}

AIUnit* LevelController::CreateUnit(int32_t team, const std::string& unitId, Engine::Vector3 position,
                                    StrategyManager::Orders orders,
                                    UnitBehaviourTree::BehaviourType behaviourOverride) {
    if (!The::Resources || !The::Resources->database || !The::Resources->database->units) return nullptr;
    const UnitDatabase& units = *The::Resources->database->units;
    // An unknown id would throw out of the battle's start chain and leave it stopped for good:
    // the caller skips the unit instead.
    auto found = units.map.find(unitId);
    // A known id whose data reference is empty is treated like an unknown id.
    if (found == units.map.end() || !found->second) {
        Engine::Log::Error("LevelController", "no unit data for id \"" + unitId + "\"");
        return nullptr;
    }
    const Engine::AssetRef<UnitData>& data = found->second;
    if (!units.unitDefaultPrefab) return nullptr;

    Engine::World& w = world();
    Engine::GameObject* object =
        w.Instantiate(*units.unitDefaultPrefab, position, Engine::Quaternion::identity());
    // A default template without an AIUnit is useless here, so the fresh copy is destroyed rather
    // than left standing in the world.
    AIUnit* unit = object->GetComponent<AIUnit>();
    if (!unit) {
        w.Destroy(object);
        return nullptr;
    }
    // The data's own prefab wins over the database's default visual. With neither, the unit is
    // still created, just without a visual child.
    const Engine::TemplateRef visual = data->prefab ? data->prefab : units.GetDefaultPrefab();
    if (visual) w.Instantiate(*visual, &object->transform());

    unit->Setup(TeamRecord(team), data, orders);
    // Unset means the caller has no preference, so the behaviour comes from the unit's data; any
    // other value replaces it.
    unit->SetupUnitBehaviour(behaviourOverride == UnitBehaviourTree::BehaviourType::Unset ? data->behaviourType
                                                                                          : behaviourOverride);
    if (data->unitBoughtAddon) data->unitBoughtAddon->Play3D(object->transform().position(), 1.0f);
    // Status icons are made for team 0 alone. The icon is a child of the unit's object, so it
    // moves along with it.
    if (team == 0 && units.statusPrefab) {
        Engine::GameObject* icon = w.Instantiate(*units.statusPrefab, &object->transform());
        if (auto* display = icon->GetComponent<UnitStatusDisplay>()) display->Init(unit);
    }
    // Registration comes last: OnUnitCreated listeners receive a unit that already has its team,
    // data, behaviour and visual.
    AddUnit(unit);
    return unit;
}

void LevelController::AddUnit(Unit* unit) {
    if (!unit) return;
    Engine::Transform& t = unit->transform();
    t.SetParent(&transform(), false);
    // The position is read after parenting, so the snap starts from where the unit really stands
    // under this controller. With no nav world, or no walkable point within kSnapDistance, the
    // unit stays where it is.
    if (const Engine::NavWorld* nav = world().FindService<Engine::NavWorld>()) {
        if (auto point = nav->NearestPoint(t.position(), kSnapDistance)) t.SetPosition(*point);
    }
    _units.emplace_back(unit);
    GameEvents::OnUnitCreated.Invoke(unit);
}

// The removal is deferred so that code walking the unit list can kill a unit without invalidating
// its iterators. Queuing the same unit twice is harmless, as GameUpdate collects the queue into a
// set.
void LevelController::KillUnit(Unit* unit) {
    if (unit) _unitsToRemove.emplace_back(unit);
}

void LevelController::GameUpdate(float deltaTime) {
    // This return also holds back queued removals: they wait until a level is set.
    if (!_level) return;
    if (!_unitsToRemove.empty()) {
        std::unordered_set<const Unit*> gone;
        for (const Engine::Ref<Unit>& ref : _unitsToRemove) gone.insert(ref.Get());
        // One pass drops the killed units and also the references whose object is already gone.
        // The set makes each lookup constant time on average, however many units died at once.
        std::erase_if(_units, [&gone](const Engine::Ref<Unit>& ref) {
            const Unit* unit = ref.Get();
            return !unit || gone.count(unit) != 0;
        });
        _unitsToRemove.clear();
    }
    // Walked by index because a tower's update may run code that adds towers; growing the vector
    // would invalidate the iterators of a range loop.
    for (size_t i = 0; i < _towers.size(); ++i) {
        TowerUnit* tower = _towers[i].Get();
        if (tower && tower->IsAvailable()) tower->GameUpdate(deltaTime);
    }
    // The checker runs after the removals and the tower updates, so it judges the state of this
    // tick.
    if (_state) _state->GameUpdate(deltaTime);
}

void LevelController::SetLevel(Level* level) {
    _level = level;
    if (!level) return;
    const std::vector<TowerUnit*> towers = level->GetComponentsInChildren<TowerUnit>(true);
    const std::vector<UnitArea*> areas = level->GetComponentsInChildren<UnitArea>(true);

    UnitArea* playerArea = nullptr;
    UnitArea* enemyArea = nullptr;
    // Any team other than 0 counts as the enemy. If a side has several areas, the last one found
    // is used; with none, its pointer stays null and the team is built without an area.
    for (UnitArea* area : areas) (area->team == 0 ? playerArea : enemyArea) = area;
    MainBuildingUnit* playerBuilding = nullptr;
    MainBuildingUnit* enemyBuilding = nullptr;
    for (TowerUnit* tower : towers) {
        auto* building = dynamic_cast<MainBuildingUnit*>(tower);
        if (building) (building->team == 0 ? playerBuilding : enemyBuilding) = building;
    }

    // Both records must exist before they can be linked, hence the separate SetEnemy calls in each
    // direction.
    auto player = std::make_shared<StrategyManager::Team>(0, playerBuilding, playerArea);
    auto enemy = std::make_shared<StrategyManager::Team>(1, enemyBuilding, enemyArea);
    player->SetEnemy(enemy);
    enemy->SetEnemy(player);
    // The global strategy manager is preferred; the component on this object serves when the
    // global one is not set.
    if (StrategyManager* strategy = The::Strategy ? The::Strategy.Get() : GetComponent<StrategyManager>()) {
        strategy->AddTeam(player);
        strategy->AddTeam(enemy);
    }

    // Towers are initialised after both teams are registered, so a tower's Init can already look
    // up its team.
    for (TowerUnit* tower : towers) {
        tower->Init();
        _towers.emplace_back(tower);
    }
}

void LevelController::Init() {
    for (AnimalSpawner* spawner : GetComponentsInChildren<AnimalSpawner>(true)) spawner->Init();
    _state = std::make_unique<CombatChecker>(this);
}

// Filtering by availability matters because a killed unit stays in the list until the next
// GameUpdate. Callers get plain pointers in a new vector, which should not be kept across frames.
std::vector<Unit*> LevelController::AvailableOf(int32_t team) const {
    std::vector<Unit*> result;
    for (const Engine::Ref<Unit>& ref : _units) {
        Unit* unit = ref.Get();
        if (unit && unit->IsAvailable() && unit->GetTeamId() == team) result.push_back(unit);
    }
    return result;
}
