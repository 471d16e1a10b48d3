/*
 * Holds one program-wide list of quality level names and the current level as an index into it.
 * Both setters clamp the index and an empty list is refused, so the level always points at an
 * entry.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

namespace {
struct State {
    std::vector<std::string> names{"Low", "High"};
    int level = 1;
};
State& S() {
    static State state;
    return state;
}
int Clamp(int index) {
    // Needs at least one name: with none the upper bound would be -1, below the lower one, which
    // std::clamp does not allow.
    return std::clamp(index, 0, static_cast<int>(S().names.size()) - 1);
}
} // namespace

int QualitySettings::GetQualityLevel() {
    return S().level;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    (void)applyExpensiveChanges;
    int clamped = Clamp(index);
    if (clamped != index) {
        Log::Warning("render", "quality level " + std::to_string(index) + " is out of range; using " +
                                   std::to_string(clamped));
    }
    S().level = clamped;
}

const std::vector<std::string>& QualitySettings::names() {
    return S().names;
}

int QualitySettings::count() {
    return static_cast<int>(S().names.size());
}

void QualitySettings::SetLevels(std::vector<std::string> levelNames, int defaultLevel) {
    if (levelNames.empty()) {
        Log::Warning("render", "a quality level list needs at least one level; kept the old one");
        return;
    }
    S().names = std::move(levelNames);
    // Must follow the new names, as Clamp reads their count: three names and a default of 5 give
    // level 2.
    S().level = Clamp(defaultLevel);
}

void QualitySettings::ResetForTests() {
    S() = State{};
}

} // namespace Engine
