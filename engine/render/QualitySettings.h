#pragma once

#include <string>
#include <vector>

namespace Engine {

// The graphics quality levels and the current one. Levels default to "Low", "High" with the highest
// current, as a device starts at its configured best.
class QualitySettings {
public:
    static int GetQualityLevel();
    // An index outside 0..count-1 is clamped into it, with a warning.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();
    static int count();
    // Replaces the level list (at least one name); the current level becomes `defaultLevel`, clamped.
    static void SetLevels(std::vector<std::string> levelNames, int defaultLevel);

    static void ResetForTests();
};

} // namespace Engine
