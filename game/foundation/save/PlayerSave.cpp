/*
 * Keeps claimed objective ids as a list without duplicates, searched linearly so that claim order
 * survives.
 */
#include "game/foundation/save/PlayerSave.h"

#include <algorithm>

void PlayerSave::AddToCompletedObjectives(const std::string& objectiveId) {
    // Claiming an id again changes nothing, so it keeps its first position.
    if (std::find(completedObjectives.begin(), completedObjectives.end(), objectiveId) ==
        completedObjectives.end())
        completedObjectives.push_back(objectiveId);
}

bool PlayerSave::IsObjectiveCompleted(const std::string& objectiveId) const {
    if (objectiveId.empty()) return true;
    return std::find(completedObjectives.begin(), completedObjectives.end(), objectiveId) !=
           completedObjectives.end();
}
