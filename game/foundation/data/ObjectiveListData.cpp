/*
 * Builds two texts from an objective list: a report of repeated entries and a log of the ids. The
 * report looks for two kinds of repetition, the same shared object listed more than once and an id
 * that occurs more than once. Null entries are skipped in both texts.
 */
#include "game/foundation/data/ObjectiveListData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {

// Each value that occurs more than once, once, in first-occurrence order, each followed by "\n".
std::string Duplicates(const std::vector<std::string>& values) {
    std::string out;
    std::vector<std::string> reported;
    for (size_t i = 0; i < values.size(); ++i) {
        if (std::count(values.begin(), values.end(), values[i]) < 2) continue;
        if (std::find(reported.begin(), reported.end(), values[i]) != reported.end()) continue;
        reported.push_back(values[i]);
        out += values[i] + "\n";
    }
    return out;
}

} // namespace

std::string ObjectiveListData::ValidationCheck() const {
    std::string duplicateAssets;
    std::vector<const ObjectiveData*> seen;
    std::vector<std::string> ids;
    for (const auto& objective : objectives) {
        if (!objective) continue;
        // An asset listed twice puts its id here twice, so it also shows up under the duplicate
        // ids.
        ids.push_back(objective->objectiveId);
        // The same asset listed twice, reported once.
        const bool repeated = std::count(objectives.begin(), objectives.end(), objective) > 1;
        // `seen` holds the objectives already visited, so for A, B, A the asset name of A is added
        // at its first place and passed over at its second.
        if (repeated && std::find(seen.begin(), seen.end(), objective.get()) == seen.end()) {
            duplicateAssets += objective->assetName + "\n";
        }
        seen.push_back(objective.get());
    }
    const std::string duplicateIds = Duplicates(ids);
    const std::string first =
        duplicateAssets.empty() ? "" : "Found Duplicate Objectives: \n" + duplicateAssets;
    const std::string second = duplicateIds.empty() ? "" : "Found Duplicate Objective IDs: \n" + duplicateIds;
    return first + "\n\n" + second;
}

void ObjectiveListData::PrintObjectivesIds() const {
    std::string text;
    for (const auto& objective : objectives) {
        if (objective) text += objective->objectiveId + "\n";
    }
    Engine::Log::Info("Objectives", text);
}
