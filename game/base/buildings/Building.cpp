/*
 * Runs a base building from its saved record to its level-ups. LoadState gathers and sorts the
 * components, then Init hands them their owner and subscribes to the interaction area and to
 * objective starts. From then on each area-stay event goes through Interact to the components in
 * turn, while Refresh re-evaluates them and the area's visibility. Blockers suspend both of these
 * paths, though GameUpdate keeps running.
 */
#include "game/base/buildings/Building.h"

#include <algorithm>

#include "engine/time/Awaitables.h"
#include "game/base/areas/BaseArea.h"
#include "game/base/buildings/BuildingComponent.h"
#include "game/base/buildings/BuildingUpgrade.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/HapticFeedback.h"
#include "game/progression/ObjectiveController.h"
#include "game/publisher/AdsController.h"

void Building::RegisterFields(Engine::TypeBinding<Building>& b) {
    b.Field("type", &Building::type)
        .Field("interactionArea", &Building::interactionArea)
        .Field("elementIndex", &Building::elementIndex);
}

// A building whose element index is 0 or less is never written.
void Building::SaveObject() {
    if (ElementIndex() <= 0) return;
    BuildingSave& entry = SaveController::Base().GetBuildingSave(ElementIndex());
    entry.lvl = GetLevel();
    for (const BuildingComponent* component : GetBuildingComponents()) component->UpdateBuildingSave(entry);
}

Engine::Transform* Building::GetTarget() {
    InteractionArea* area = GetInteractionArea();
    return area ? &area->transform() : nullptr;
}

Engine::Routine Building::OnReveal() {
    co_await Engine::WaitForSeconds(2.0f);
}

// Falls back to the building's own position when there is no area, where GetTarget gives null
// instead.
Engine::Vector3 Building::GetPointerTarget() const {
    InteractionArea* area = GetInteractionArea();
    return area ? area->transform().position() : transform().position();
}

InteractionArea* Building::GetInteractionArea() const {
    return interactionArea.Get();
}

// Builds a new list on each call and leaves out empty references, so callers can use the pointers
// unchecked and do not iterate _buildingComponents itself.
std::vector<BuildingComponent*> Building::GetBuildingComponents() const {
    std::vector<BuildingComponent*> components;
    for (const auto& component : _buildingComponents)
        if (component) components.push_back(component.Get());
    return components;
}

void Building::LoadState() {
    std::vector<BuildingComponent*> found = gameObject().GetComponents<BuildingComponent>();
    // A stable sort keeps components of equal priority in the order GetComponents gave them.
    std::stable_sort(found.begin(), found.end(), [](const BuildingComponent* a, const BuildingComponent* b) {
        return a->Priority() < b->Priority();
    });
    _buildingComponents.assign(found.begin(), found.end());

    const BuildingSave& entry = SaveController::Base().GetBuildingSave(elementIndex);
    _level = entry.lvl;
    // On the first load the components have no owner yet, so Load must take what it needs, the
    // level included, from the entry.
    for (BuildingComponent* component : GetBuildingComponents()) component->Load(entry);
    _loaded = true;
}

void Building::Init() {
    // A building that was already loaded is not read twice; one initialised on its own loads here.
    if (!_loaded) LoadState();
    for (BuildingComponent* component : GetBuildingComponents()) component->Init(this);

    // Dropping earlier handlers first lets Init run again without one stay event calling Interact
    // twice.
    Unsubscribe();
    if (InteractionArea* area = GetInteractionArea()) {
        _subscribedArea = area;
        _stayHandler = area->OnAreaStay.Add([this] { Interact(); });
        _exitHandler = area->OnAreaExit.Add([this] { OnAreaExited(); });
    }
    _objectiveHandler = ObjectiveController::OnBeforeObjectiveStarted.Add([this] { Refresh(); });

    // Must follow the components' Init: BuildingUpgrade works out there the unlock level that this
    // check reads.
    CheckShowInteractionArea();
}

// Removes the handlers from the area they were added to, even if interactionArea has changed
// since.
void Building::Unsubscribe() {
    if (InteractionArea* area = _subscribedArea.Get()) {
        area->OnAreaStay.Remove(_stayHandler);
        area->OnAreaExit.Remove(_exitHandler);
    }
    _subscribedArea.Reset();
    if (_objectiveHandler != 0) ObjectiveController::OnBeforeObjectiveStarted.Remove(_objectiveHandler);
    _stayHandler = _exitHandler = _objectiveHandler = 0;
}

void Building::OnDestroy() {
    Unsubscribe();
}

// The level rises first so that components and listeners see the new one, and the save comes after
// them so that it holds what they changed. Going from 0 to 1 counts as built, from 1 to 2 as
// upgraded.
void Building::LevelUp() {
    _level += 1;
    HapticFeedback::Emit(1);
    for (BuildingComponent* component : GetBuildingComponents()) component->OnBuildingLevelUp(_level);
    onLevelUp(_level);
    SaveObject();
    AdsController::TryToShowInterstitial(_level == 1 ? "int_building_built" : "int_building_upgraded");
}

bool Building::CanBeBuiltOrUpgraded() const {
    const BuildingUpgrade* upgrade = GetBuildingComponent<BuildingUpgrade>();
    return upgrade && upgrade->CanBeBuiltOrUpgraded();
}

// Compares for equality: with unlock level 5 this is true at player level 5 and false at 4 and 6.
bool Building::UnlockedThisLevel() const {
    const BuildingUpgrade* upgrade = GetBuildingComponent<BuildingUpgrade>();
    return upgrade && upgrade->GetUnlockLevel() == SaveController::Player().level;
}

bool Building::UpgradesThisLevel() const {
    const BuildingUpgrade* upgrade = GetBuildingComponent<BuildingUpgrade>();
    return upgrade && upgrade->UpgradeAvailableForLevel(SaveController::Player().level);
}

bool Building::CanInteractWithAnyComponent() const {
    const auto components = GetBuildingComponents();
    return std::any_of(components.begin(), components.end(),
                       [](const BuildingComponent* c) { return c->CanDoAction(); });
}

void Building::AddInteractionBlocker(BuildingComponent* blocker) {
    _interactionBlockers.emplace_back(blocker);
}

// Refresh does nothing while the building is blocked, so the call made once the list is empty
// catches up on what was skipped.
void Building::RemoveInteractionBlocker(BuildingComponent* blocker) {
    auto it = std::find_if(_interactionBlockers.begin(), _interactionBlockers.end(),
                           [blocker](const Engine::Ref<BuildingComponent>& b) { return b.Get() == blocker; });
    if (it != _interactionBlockers.end()) _interactionBlockers.erase(it);
    if (_interactionBlockers.empty()) Refresh();
}

// A DoAction that returns true keeps the components after it from acting on this event.
void Building::Interact() {
    if (IsBlocked()) return;
    for (BuildingComponent* component : GetBuildingComponents()) {
        if (component->DoAction()) return;
    }
}

void Building::OnAreaExited() {
    for (BuildingComponent* component : GetBuildingComponents()) component->OnInteractionAreaExited();
}

void Building::Refresh() {
    if (IsBlocked()) return;
    for (BuildingComponent* component : GetBuildingComponents()) component->Refresh();
    CheckShowInteractionArea();
}

void Building::GameUpdate(float deltaTime) {
    for (BuildingComponent* component : GetBuildingComponents()) component->GameUpdate(deltaTime);
}

void Building::CheckShowInteractionArea() {
    InteractionArea* area = GetInteractionArea();
    if (!area) return;
    if (const BuildingUpgrade* upgrade = GetBuildingComponent<BuildingUpgrade>()) {
        const int32_t unlockLevel = upgrade->GetUnlockLevel();
        const int32_t playerLevel = SaveController::Player().level;
        const bool isBaseArea = dynamic_cast<const BaseArea*>(this) != nullptr;
        // At player level 4, a building that unlocks at 5 shows its area as locked, while one that
        // unlocks at 6 falls through to the components' check below. A BaseArea shows as locked
        // however far the player is below its unlock level. The test for 0 or more keeps out -1,
        // which means no level condition.
        if ((isBaseArea && playerLevel < unlockLevel) ||
            (unlockLevel >= 0 && unlockLevel == playerLevel + 1)) {
            area->gameObject().SetActive(true);
            area->ToggleLocked(true);
            return;
        }
    }
    // Otherwise the area is visible only while some component has an action to offer.
    area->gameObject().SetActive(CanInteractWithAnyComponent());
}
