/*
 * Follows one building up to the level its data record asks for. GetReferences picks the building,
 * the subscribe step listens to its level-ups and to the resources its upgrade consumes, and each
 * level-up runs the check that can complete the objective. Progress is read from the building and
 * its upgrade, so no count is kept here. CastData has to run first, because the search and the
 * texts read the cast record.
 */
#include "game/progression/BuildingObjective.h"

#include "engine/core/Format.h"
#include "game/base/buildings/BaseManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/progression/ObjectiveText.h"

BuildingObjective::~BuildingObjective() {
    UnsubscribeCompleteCheckHandler();
}

void BuildingObjective::CastData() {
    _objectiveData = static_cast<const BuildingObjectiveData*>(data.get());
}

void BuildingObjective::GetReferences() {
    FindObjectiveBuilding();
}

// First a building that can still be raised to the level; else one already there, which completes
// the objective at its first check.
void BuildingObjective::FindObjectiveBuilding() {
    _building = nullptr;
    _buildingUpgrade = nullptr;
    const std::vector<Building*> buildings =
        The::BaseManager ? The::BaseManager->GetBuildingsByType(_objectiveData->buildingType)
                         : std::vector<Building*>{};
    const int32_t level = _objectiveData->buildingLevel;
    for (Building* building : buildings) {
        // A building below the level wins even when a finished one stands earlier in the list: for
        // level 2 with buildings at levels 3 and 1, the one at level 1 is taken if it can be
        // upgraded.
        if (building->gameObject().activeInHierarchy() && building->CanBeBuiltOrUpgraded() &&
            building->GetLevel() < level) {
            _building = building;
            break;
        }
    }
    if (!_building) {
        for (Building* building : buildings) {
            if (building->gameObject().activeInHierarchy() && building->GetLevel() >= level) {
                _building = building;
                break;
            }
        }
    }
    // No active building has the level or can be raised towards it, so the objective completes
    // instead of holding up the list. The completed flag then keeps the following subscribe step
    // from adding handlers.
    if (!_building) {
        CompleteObjective();
        return;
    }
    _buildingUpgrade = _building->GetBuildingComponent<BuildingUpgrade>();
}

void BuildingObjective::SubscribeCompleteCheckHandler() {
    // A second call would overwrite the stored ids and leave the first handlers with no way to be
    // removed, so a non-zero id ends it here.
    if (_completed || !_building || _levelUpHandler != 0) return;
    _subscribedBuilding = _building;
    _levelUpHandler = _building->onLevelUp.Add(Guarded<int32_t>([this](int32_t) { CheckObjectiveCompleted(); }));
    if (BuildingUpgrade* upgrade = _buildingUpgrade.Get()) {
        _subscribedUpgrade = upgrade;
        _consumedHandler = upgrade->onResourceConsumed.Add(Guarded<>([] { onObjectiveProgressed.Invoke(); }));
    }
}

void BuildingObjective::UnsubscribeCompleteCheckHandler() {
    if (Building* building = _subscribedBuilding.Get(); building && _levelUpHandler != 0)
        building->onLevelUp.Remove(_levelUpHandler);
    if (BuildingUpgrade* upgrade = _subscribedUpgrade.Get(); upgrade && _consumedHandler != 0)
        upgrade->onResourceConsumed.Remove(_consumedHandler);
    _subscribedBuilding = nullptr;
    _subscribedUpgrade = nullptr;
    _levelUpHandler = _consumedHandler = 0;
}

bool BuildingObjective::BuildingReachedLevel() const {
    const Building* building = _building.Get();
    return building && building->GetLevel() >= _objectiveData->buildingLevel;
}

std::string BuildingObjective::GetDescription() {
    // A target level of 1 reads as BUILD, 2 and above as UPGRADE.
    const std::string verb = _objectiveData->buildingLevel > 1 ? "UPGRADE" : "BUILD";
    return Described(
        ObjectiveText::Upper(verb + " " + GameUtils::GetBuildingNameByType(_objectiveData->buildingType)));
}

float BuildingObjective::GetProgress() {
    if (_completed) return 1.0f;
    const BuildingUpgrade* upgrade = _buildingUpgrade.Get();
    return upgrade ? upgrade->GetUpgradeProgress() : 0.0f;
}

std::string BuildingObjective::GetProgressString() {
    if (_completed) return "1/1";
    return Engine::Format("{0}/1", {static_cast<int64_t>(BuildingReachedLevel() ? 1 : 0)});
}

void BuildingObjective::CheckObjectiveCompleted() {
    // A building destroyed after it was picked reads as empty and completes the objective too;
    // BuildingReachedLevel alone would stay false for it.
    if (!_building || BuildingReachedLevel()) CompleteObjective();
}

RevealTarget BuildingObjective::GetCameraRevealObject() {
    return RevealTarget::Scene(_building.Get());
}

PointableTarget BuildingObjective::GetPointable() {
    return PointableTarget::Scene(_building.Get());
}
