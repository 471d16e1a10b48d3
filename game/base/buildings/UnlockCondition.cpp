/*
 * Tests one requirement against the player's save or the buildings of the base, reading the
 * present state on each call.
 */
#include "game/base/buildings/UnlockCondition.h"

#include "game/base/buildings/BaseManager.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/core/The.h"

bool UnlockCondition::IsConditionMet() const {
    switch (type) {
    case Type::PlayerLevel:
        return SaveController::Player().level >= value;
    case Type::BuildingLevel: {
        if (!The::BaseManager) return false;
        // One building of the type is enough: with value 3, levels 1 and 3 pass.
        for (const Building* other : The::BaseManager->GetBuildingsByType(building)) {
            if (other && other->GetLevel() >= value) return true;
        }
        return false;
    }
    case Type::Objective:
        // A condition that names no objective counts as met.
        return objectiveId.empty() || SaveController::Player().IsObjectiveCompleted(objectiveId);
    }
    return false;
}
