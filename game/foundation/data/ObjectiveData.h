#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/base/buildings/Building.h"
#include "game/base/resources/Resource.h"

// Base of the objective kinds the objective runner walks.
struct ObjectiveData {
    virtual ~ObjectiveData() = default;

    // The asset's own name (its file name).
    std::string assetName;
    std::string objectiveId;
    // Replaces the generated description when set.
    std::string descriptionOverride;
    std::string icon;
};

struct BuildingObjectiveData : ObjectiveData {
    Building::Type buildingType = Building::Type::Invalid;
    int32_t buildingLevel = 0;
};

struct CollectObjectiveData : ObjectiveData {
    Building::Type ownerBuilding = Building::Type::Invalid;
    Resource resource;
};

struct LevelObjectiveData : ObjectiveData {
    int32_t targetLevel = 0;
};

struct ResourceObjectiveData : ObjectiveData {
    Resource resource;
    bool applyGlobalMultiplier = false;
};

struct SacrificeObjectiveData : ObjectiveData {
    Building::Type sacrificerBuilding = Building::Type::Invalid;
    Resource resource;
};

// How the store keeps an objective of any kind: every kind's file loads as this record.
struct ObjectiveAsset {
    std::shared_ptr<const ObjectiveData> data;
};
