#pragma once

#include <cstdint>
#include <map>
#include <string>

// What the base and the battle hand each other across scene changes: the army to field and the
// last battle's result. Lives for the run and is never saved.
class CombatInstance {
public:
    // The last battle was won and not yet paid out.
    static bool combatWon;
    // The begin-battle button was pressed in the current battle.
    static bool combatInitiated;

    static void ResetArmy();
    static void AddToArmy(const std::string& unitId, int32_t count);
    static void UpdateUnitCapacity(const std::string& unitId, int32_t capacity);
    static int32_t GetTotalArmyCount();
    static int32_t GetTotalArmyCapacity();
    // An army without any capacity counts as full.
    static bool IsArmyFull();
    static void SetArmyToFull();
    static const std::map<std::string, int32_t>& GetArmy();

    static void SetCombatResult(bool victory) { combatWon = victory; }
    static void SetCombatInitiated(bool value) { combatInitiated = value; }
    static bool IsCombatInitiated() { return combatInitiated; }

    // Pays out a won battle below the highest level and makes experience follow the scenario index.
    // True when a win was paid out.
    static bool CheckXpGain();
    static void GoToBattle();
    static void DebugGetXpForNextLevel();

    static void ResetForTests();

private:
    static std::map<std::string, int32_t> _capacityMap;
    static std::map<std::string, int32_t> _armyMap;
};
