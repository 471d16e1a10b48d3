#pragma once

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

    // Filled in by its own issue.
    void DebugCheckArmyOverride() {}
    // Filled in by its own issue.
    void SpawnPlayerArmy() {}
};
