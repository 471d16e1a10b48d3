#pragma once

#include "engine/scene/Object.h"
#include "game/base/buildings/Building.h"
#include "game/base/buildings/BuildingUpgrade.h"
#include "game/progression/Objective.h"

// Build or upgrade a building of one kind to a level; the progress is the building's own.
class BuildingObjective : public Objective {
public:
    using Objective::Objective;
    ~BuildingObjective() override;

    void GetReferences() override;
    void CastData() override;
    void SubscribeCompleteCheckHandler() override;
    void UnsubscribeCompleteCheckHandler() override;
    std::string GetDescription() override;
    float GetProgress() override;
    std::string GetProgressString() override;
    void CheckObjectiveCompleted() override;
    RevealTarget GetCameraRevealObject() override;
    PointableTarget GetPointable() override;

    BuildingUpgrade* GetBuildingUpgrade() const { return _buildingUpgrade.Get(); }

private:
    void FindObjectiveBuilding();
    bool BuildingReachedLevel() const;

    const BuildingObjectiveData* _objectiveData = nullptr;
    Engine::Ref<Building> _building;
    Engine::Ref<BuildingUpgrade> _buildingUpgrade;
    // What the handlers were added to, so they come off the same objects.
    Engine::Ref<Building> _subscribedBuilding;
    Engine::Ref<BuildingUpgrade> _subscribedUpgrade;
    int _levelUpHandler = 0;
    int _consumedHandler = 0;
};
