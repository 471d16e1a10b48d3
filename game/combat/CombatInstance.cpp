/*
 * Keeps the army counts, the unit capacities and the battle flags in static storage, so they
 * outlast any one scene. The army is filled by AddToArmy or SetArmyToFull and measured against the
 * summed capacities. A win stored in combatWon waits until CheckXpGain turns it into one step of
 * the saved scenario index; below the highest level that call also recomputes the saved
 * experience, even without a win.
 */
#include "game/combat/CombatInstance.h"

#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"

#include <algorithm>
#include <limits>

bool CombatInstance::combatWon = false;
bool CombatInstance::combatInitiated = false;
std::map<std::string, int32_t> CombatInstance::_capacityMap;
std::map<std::string, int32_t> CombatInstance::_armyMap;

namespace {

int32_t Sum(const std::map<std::string, int32_t>& map) {
    int32_t total = 0;
    for (const auto& [id, count] : map) total += count;
    return total;
}

} // namespace

void CombatInstance::ResetArmy() {
    _capacityMap = {};
    _armyMap = {};
}

void CombatInstance::AddToArmy(const std::string& unitId, int32_t count) {
    _armyMap[unitId] += count;
}

void CombatInstance::UpdateUnitCapacity(const std::string& unitId, int32_t capacity) {
    _capacityMap[unitId] = capacity;
}

int32_t CombatInstance::GetTotalArmyCount() {
    return Sum(_armyMap);
}

int32_t CombatInstance::GetTotalArmyCapacity() {
    return Sum(_capacityMap);
}

bool CombatInstance::IsArmyFull() {
    return GetTotalArmyCount() >= GetTotalArmyCapacity();
}

void CombatInstance::SetArmyToFull() {
    // Replaces the whole map: a count above its capacity drops to it, and units without a capacity
    // entry leave the army.
    _armyMap = _capacityMap;
}

const std::map<std::string, int32_t>& CombatInstance::GetArmy() {
    return _armyMap;
}

bool CombatInstance::CheckXpGain() {
    // A win at the highest level stays pending.
    if (GameUtils::IsMaxLevel()) return false;
    bool result = false;
    if (combatWon) {
        // A stored index below 1 (an empty record reads 0, a tampered one less) would swallow wins
        // while the zero-based index stays 0; the highest index does not wrap.
        int32_t& index = SaveController::General().scenarioIndex;
        // A stored 0 is first raised to 1 and then becomes 2; a stored 5 becomes 6.
        index = std::max(index, 1);
        if (index < std::numeric_limits<int32_t>::max()) index += 1;
        combatWon = false;
        result = true;
    }
    SaveController::Player().xp = GameUtils::GetTotalXp();
    return result;
}

void CombatInstance::GoToBattle() {
    SaveController::Save(true);
    GameUtils::LoadCombatScene();
}

void CombatInstance::DebugGetXpForNextLevel() {
    const auto table = GameUtils::LevelXpRequirements();
    if (table.empty()) return;
    const int32_t last = static_cast<int32_t>(table.size()) - 1;
    // Level 1 reads entry 0; with three entries, level 9 is held at entry 2 and level 0 at entry
    // 0.
    const int32_t index = std::clamp(SaveController::Player().level - 1, 0, last);
    SaveController::Player().xp = table[static_cast<size_t>(index)];
}

void CombatInstance::ResetForTests() {
    combatWon = false;
    combatInitiated = false;
    ResetArmy();
}
