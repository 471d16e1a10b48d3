#pragma once

#include <cstdint>
#include <string>

#include "game/base/buildings/Building.h"

// A requirement that gates a building upgrade, a storage or a pile.
struct UnlockCondition {
    enum class Type : int32_t { PlayerLevel = 0, BuildingLevel = 1, Objective = 2 };

    Type type = Type::PlayerLevel;
    Building::Type building = Building::Type::Invalid;
    int32_t value = 0;
    std::string objectiveId;

    bool IsConditionMet() const;
};
