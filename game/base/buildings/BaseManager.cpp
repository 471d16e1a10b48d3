/*
 * Finds everything that belongs to the base, starts it in a fixed order and updates the buildings
 * each frame. Init fills the lists and the map by type, loads and initialises the buildings, then
 * starts animal spawners and farms, and finally launches the camera reveal. The lists hold
 * references that can go dead, so the query methods filter them through Alive and return fresh
 * vectors. Saving and index upkeep search the children again instead of using those lists.
 */
#include "game/base/buildings/BaseManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "game/ai/AnimalSpawner.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/recruiting/CombatUnitSpawner.h"
#include "game/base/controls/Controls.h"
#include "game/base/farms/Farm.h"
#include "game/base/resources/ResourceDeposit.h"
#include "game/combat/UnitArea.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/foundation/core/The.h"

namespace {

template <class T> std::vector<Engine::Ref<T>> ToRefs(const std::vector<T*>& found) {
    return std::vector<Engine::Ref<T>>(found.begin(), found.end());
}

// Drops references whose object is gone and keeps the order of the rest, so callers need no null
// checks.
template <class T> std::vector<T*> Alive(const std::vector<Engine::Ref<T>>& refs) {
    std::vector<T*> alive;
    for (const auto& ref : refs)
        if (ref) alive.push_back(ref.Get());
    return alive;
}

} // namespace

void BaseManager::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void BaseManager::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

void BaseManager::Init() {
    _unitArea = GetComponentInChildren<UnitArea>(true);
    // Inactive children are included, so buildings still hidden are loaded and updated as well.
    _buildings = ToRefs(GetComponentsInChildren<Building>(true));
    _combatUnitSpawners = ToRefs(GetComponentsInChildren<CombatUnitSpawner>(true));
    _resourceDeposits = ToRefs(GetComponentsInChildren<ResourceDeposit>(true));

    // Cleared first, so that running Init again does not list buildings twice under their type.
    _buildingsMap.clear();
    for (const auto& building : _buildings) _buildingsMap[building->type].push_back(building);

    // Every level is known before any building initialises: unlock conditions read other buildings.
    for (Building* building : GetAllBuildings()) building->LoadState();
    for (Building* building : GetAllBuildings()) building->Init();

    // Spawners and farms are searched for in the whole world, not just among the children, and
    // start after every building is initialised.
    _animalSpawners = ToRefs(world().FindObjectsOfType<AnimalSpawner>(true));
    for (AnimalSpawner* spawner : Alive(_animalSpawners)) spawner->Init();
    _farms = ToRefs(world().FindObjectsOfType<Farm>(true));
    for (Farm* farm : Alive(_farms)) farm->Init();

    Engine::StartCoroutine(*this, RevealRoutine());
}

Engine::Routine BaseManager::RevealRoutine() {
    co_await Engine::WaitForEndOfFrame();
    std::vector<ICameraRevealObject*> objects = GetObjectsToReveal();
    // Leaves before the controls are touched, so an empty list costs the player no input.
    if (objects.empty()) co_return;
    Controls::Enabled = false;
    co_await Engine::WaitForSeconds(0.45f);
    if (The::CameraManager) co_await The::CameraManager->RevealObjects(objects, GameCamera::Follow);
    // Reached with or without a camera manager, so the controls come back on either way.
    Controls::Enabled = true;
}

// Which newly unlocked buildings should be revealed is not settled, so none is.
std::vector<ICameraRevealObject*> BaseManager::GetObjectsToReveal() const {
    return {};
}

void BaseManager::GameUpdate(float deltaTime) {
    // Walks a separate list made for this frame, so a building that adds to or removes from
    // _buildings does not upset the loop.
    for (Building* building : GetAllBuildings()) building->GameUpdate(deltaTime);
}

std::vector<Building*> BaseManager::GetBuildingsByType(Building::Type type) const {
    auto it = _buildingsMap.find(type);
    // Looks the type up with find, since indexing would add an empty entry and cannot be used in a
    // const method.
    if (it == _buildingsMap.end()) return {};
    return Alive(it->second);
}

std::vector<ResourceDeposit*> BaseManager::GetResourceDepositsByType(Resource::Type type, bool activeOnly,
                                                                     bool excludeDepleted) const {
    std::vector<ResourceDeposit*> found;
    for (ResourceDeposit* deposit : Alive(_resourceDeposits)) {
        const GatherableData* data = deposit->GetData();
        // A deposit without data has no known loot type and matches no request.
        if (!data || data->lootType != type) continue;
        if (activeOnly && !deposit->gameObject().activeInHierarchy()) continue;
        if (excludeDepleted && deposit->IsDepleted()) continue;
        found.push_back(deposit);
    }
    return found;
}

std::vector<Building*> BaseManager::GetAllBuildings() const {
    return Alive(_buildings);
}

std::vector<CombatUnitSpawner*> BaseManager::GetUnitSpawners() const {
    return Alive(_combatUnitSpawners);
}

void BaseManager::SaveBase() {
    // Only active objects are saved, whereas SetupObjects also numbers inactive ones.
    for (ISaveObject* saveObject : GetComponentsInChildren<ISaveObject>(false)) saveObject->SaveObject();
}

void BaseManager::SetupObjects() {
    const std::vector<ISaveObject*> objects = GetComponentsInChildren<ISaveObject>(true);
    int32_t highest = 0;
    // The highest index must be known before any is handed out, or a new one could clash with an
    // object further down the list.
    for (const ISaveObject* object : objects) highest = std::max(highest, object->ElementIndex());
    for (ISaveObject* object : objects) {
        // Zero or less means unnumbered: indexes 4, 0, 7, 0 become 4, 8, 7, 9. Existing numbers
        // stay as they are.
        if (object->ElementIndex() <= 0) object->SetElementIndex(++highest);
    }
}

void BaseManager::ResetAllElementIndexes() {
    // Inactive buildings keep their index, and the new numbers continue above the highest one
    // left.
    for (Building* building : GetComponentsInChildren<Building>(false)) building->SetElementIndex(0);
    SetupObjects();
}

void BaseManager::CheckDuplicates() const {
    const std::vector<Building*> buildings = GetComponentsInChildren<Building>(true);
    for (size_t i = 0; i < buildings.size(); ++i) {
        // Compares with earlier buildings only, so each pair is checked once and no building is
        // compared with itself.
        for (size_t j = 0; j < i; ++j) {
            if (buildings[j]->elementIndex != buildings[i]->elementIndex) continue;
            Engine::Log::Warning(
                "base", Engine::Format("Building {0} has element index {1} which already belongs to {2}.",
                                       {buildings[i]->gameObject().name,
                                        static_cast<int64_t>(buildings[i]->elementIndex),
                                        buildings[j]->gameObject().name}));
            // One warning per building is enough: if three share index 2, the second and the third
            // are each reported against the first.
            break;
        }
    }
}
