/*
 * Recruits units for a building over time and keeps three things in step: the army record, the
 * units standing in the world and the progress widget. Init creates the widget and calls Refresh,
 * which derives the capacity from the building level. GameUpdate then fills a timer and calls
 * Spawn for one unit at a time until capacity is reached. The reward event of the army offer popup
 * takes a shortcut and spawns all that are left.
 */
#include "game/base/recruiting/CombatUnitSpawner.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/nav/LocalAvoidance.h"
#include "engine/scene/World.h"
#include "game/ai/AIUnit.h"
#include "game/base/buildings/Building.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/LevelController.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/Utils.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/UnitDatabase.h"
#include "game/ui/UIArmyOfferPopup.h"
#include "game/ui/UIWorld.h"
#include "game/ui/world/UIUnitSpawnerProgress.h"

void CombatUnitSpawner::RegisterFields(Engine::TypeBinding<CombatUnitSpawner>& b) {
    b.Field("data", &CombatUnitSpawner::data)
        .Field("spawnPoint", &CombatUnitSpawner::spawnPoint)
        .Field("uiOffset", &CombatUnitSpawner::uiOffset)
        .Field("inProgressVfx", &CombatUnitSpawner::inProgressVfx);
}

void CombatUnitSpawner::OnEnable() {
    // The flag keeps a repeated enable from adding a second handler, which would lose the first id
    // and leave that handler registered.
    if (_listening) return;
    _listening = true;
    _skipHandler = UIArmyOfferPopup::onSkipToFullArmyRewarded.Add([this] { OnSkipToFullArmy(); });
}

void CombatUnitSpawner::OnDisable() {
    if (!_listening) return;
    _listening = false;
    UIArmyOfferPopup::onSkipToFullArmyRewarded.Remove(_skipHandler);
}

// Without a unit database nothing can be checked, and the level controller decides.
bool CombatUnitSpawner::HasKnownUnit() const {
    // A true result therefore also means that data is set; UpdateCapacity and Spawn rely on this
    // when they read data->unitId.
    if (!data) return false;
    const GameResourcesData* central = The::Resources ? The::Resources->database.get() : nullptr;
    if (!central || !central->units) return true;
    auto found = central->units->map.find(data->unitId);
    // An entry with an empty unit counts as unknown.
    return found != central->units->map.end() && found->second;
}

void CombatUnitSpawner::Init(Building* owner) {
    BuildingComponent::Init(owner);
    // A kind the database lacks would count recruits into the army that never exist.
    if (data && !HasKnownUnit())
        Engine::Log::Error("Recruiting", "Unknown unit kind \"" + data->unitId + "\" on " + gameObject().name +
                                             ": nothing is recruited");
    const GameResourcesData* central = The::Resources ? The::Resources->database.get() : nullptr;
    if (central && central->unitSpawnerProgress) {
        // Without a world UI the widget is created with no parent.
        Engine::Transform* root = The::UIWorld ? &The::UIWorld->transform() : nullptr;
        Engine::GameObject* widget = world().Instantiate(*central->unitSpawnerProgress, root);
        widget->transform().SetPosition(transform().position() + uiOffset);
        _uiProgress = widget->GetComponent<UIUnitSpawnerProgress>();
        std::string icon;
        if (data && central->units) {
            auto found = central->units->map.find(data->unitId);
            if (found != central->units->map.end() && found->second) icon = found->second->icon;
        }
        if (_uiProgress) _uiProgress->Setup(icon);
    }
    _spawnInterval = SpawnIntervalSeconds;
    // Comes last so that the new widget shows the first capacity and count.
    Refresh();
}

void CombatUnitSpawner::Refresh() {
    UpdateCapacity();
    RefreshProgressUI();
}

void CombatUnitSpawner::UpdateCapacity() {
    const int32_t level = building ? building->GetLevel() : 0;
    const bool known = HasKnownUnit();
    _capacity = known ? data->GetUnitCountForLevel(level) : 0;
    // A raised capacity restarts recruiting: with 10 recruits and a capacity going from 10 to 15,
    // _atCapacity is cleared and GameUpdate runs again.
    if (_spawnedUnits < _capacity) {
        _atCapacity = false;
        ToggleInProgressVfx(true);
    } else {
        // Still not at capacity at level 0, so the effect plays there too.
        ToggleInProgressVfx(!_atCapacity);
    }
    if (known) CombatInstance::UpdateUnitCapacity(data->unitId, _capacity);
}

void CombatUnitSpawner::ToggleInProgressVfx(bool value) {
    if (!inProgressVfx) return;
    if (value) {
        inProgressVfx->gameObject().SetActive(true);
        inProgressVfx->Play();
    } else {
        inProgressVfx->Stop();
    }
}

void CombatUnitSpawner::RefreshProgressUI() {
    if (!_uiProgress) return;
    // The widget stays hidden while the building offers no places, as at a capacity of 0.
    _uiProgress->gameObject().SetActive(_capacity > 0);
    _uiProgress->UpdateText(_atCapacity ? "<color=yellow>MAX</color>"
                                        : std::to_string(_spawnedUnits) + "/" + std::to_string(_capacity));
    _uiProgress->ResetFill();
}

void CombatUnitSpawner::GameUpdate(float deltaTime) {
    if (_capacity <= 0 || _atCapacity || !initialized) return;
    // The tick that fills the timer does not spawn; the next one does. With ticks of 0.25 s, four
    // bring the timer to 1.0 and the fifth resets it and recruits.
    if (_spawnTimer < _spawnInterval) {
        _spawnTimer += deltaTime;
        if (_uiProgress) _uiProgress->UpdateFill(_spawnTimer / _spawnInterval);
        return;
    }
    _spawnTimer = 0.0f;
    Spawn(1);
    RefreshProgressUI();
}

void CombatUnitSpawner::Spawn(int32_t count) {
    if (count <= 0 || !HasKnownUnit()) return;
    // The army record is raised once for the whole batch, before any unit is made, so recruits
    // count even when there is no level controller to place them.
    CombatInstance::AddToArmy(data->unitId, count);
    LevelController* controller = The::LevelController.Get();
    const Engine::Vector3 origin = spawnPoint ? spawnPoint->position() : transform().position();
    for (int32_t i = 0; i < count; ++i) {
        // _spawnedUnits changes only after the loop, so i is added: with 3 recruited and a count
        // of 2, the log shows 4 and 5.
        Engine::Log::Debug("Recruiting", "Recruited " + data->unitId + " (" + std::to_string(_spawnedUnits + i + 1) +
                                             "/" + std::to_string(_capacity) + ")");
        if (!controller) continue;
        const Engine::Vector3 position = origin + Utils::RandomPointInAnnulusVector3(0.5f, 1.0f);
        AIUnit* unit = controller->CreateUnit(0, data->unitId, position, StrategyManager::Orders::Defend,
                                              UnitBehaviourTree::BehaviourType::Unset);
        if (!unit) continue;
        // The unit's own position is its destination, so it stays where it was placed instead of
        // walking off.
        unit->SetDestination(unit->transform().position(), 0.2f, StrategyManager::Territory::Invalid);
        unit->TeleportToDestination();
        unit->transform().SetRotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        if (auto* avoidance = unit->GetComponent<Engine::LocalAvoidance>()) avoidance->SetEnabled(false);
    }
    // Adds the full count, including units that could not be created, to match what AddToArmy
    // received.
    _spawnedUnits += count;
    if (_spawnedUnits >= _capacity) {
        _atCapacity = true;
        ToggleInProgressVfx(false);
    }
}

void CombatUnitSpawner::OnBuildingLevelUp(int32_t level) {
    // Only reaching level 1 is handled here; other level-ups leave the capacity to a separate
    // Refresh.
    if (level != 1) return;
    Refresh();
    _spawnInterval = SpawnIntervalSeconds;
}

void CombatUnitSpawner::OnSkipToFullArmy() {
    // With 12 of 20 recruited this spawns 8. At full strength the count is 0 and Spawn returns at
    // once.
    Spawn(_capacity - _spawnedUnits);
}
