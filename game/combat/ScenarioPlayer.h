#pragma once

#include <cstdint>
#include <string>

// Spawns the player's army into its formation when a battle has loaded.
class ScenarioPlayer {
public:
    ScenarioPlayer() {
        DebugCheckArmyOverride();
        SpawnPlayerArmy();
    }

    void InitScenario() {
        DebugCheckArmyOverride();
        SpawnPlayerArmy();
    }

    // The developer tools' one-shot army for a debug battle.
    void DebugCheckArmyOverride();
    // The army record's units, kind by kind in the record's order.
    void SpawnPlayerArmy();

private:
    void Spawn(const std::string& unitId, int32_t count, int32_t team);
};
