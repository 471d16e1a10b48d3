#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The player's level, experience and claimed objectives.
class PlayerSave {
public:
    int32_t level = 1;
    int64_t xp = 0;
    // Kept in the stored form; the game's rules do not use it.
    std::vector<std::string> unlockedUnits;
    // In claim order.
    std::vector<std::string> completedObjectives;
    int32_t currentObjectiveIntValue = 0;

    void AddToCompletedObjectives(const std::string& objectiveId);
    // The empty id counts as completed.
    bool IsObjectiveCompleted(const std::string& objectiveId) const;

    template <class Self, class Visitor> static void Members(Self& self, Visitor& visit) {
        visit("completedObjectives", self.completedObjectives);
        visit("currentObjectiveIntValue", self.currentObjectiveIntValue);
        visit("level", self.level);
        visit("unlockedUnits", self.unlockedUnits);
        visit("xp", self.xp);
    }
};
