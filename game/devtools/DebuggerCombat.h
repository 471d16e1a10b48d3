#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/devtools/Debugger.h"

// The combat scene's developer menu and the switches through which it changes a battle.
class DebuggerCombat : public Debugger {
public:
    // A battle set up from the menu: unit id to count for each side.
    struct DebugBattle {
        std::map<std::string, int> playerTeam;
        std::map<std::string, int> enemyTeam;
    };

    static bool unitBars;
    static bool unitGizmos;
    static bool immortality;
    static bool alwaysShowHpBars;
    static bool forceMineFullWorkload;
    static bool autoGainXpOverTime;
    static int mineGoldGenerationPerWorkerPerSecond;
    static DebugBattle battle;
    // One-shot: the first reader that acts on it clears it.
    static bool debugBattle;
    static bool scenarioActive;
    static Engine::Event<bool> onUnitBarChanged;
    static const std::vector<std::string> SPAWNABLE_UNITS;
    // The level chosen in the menu, from 0.
    static int scenarioId;

    static void RegisterFields(Engine::TypeBinding<DebuggerCombat>& b) { Debugger::RegisterFields(b); }
    static void ResetForTests();

    bool HandleKeyPresses() override;

    // Team 0 under the player character's orders, team 1 defending, 2 to 4 m from the player character.
    static void Spawn(int team, const std::string& unitId);
    // Every tower of the team takes a 10000 damage effect.
    static void DamageTowers(int team);
    static void SpeedBoost();
    // The number of levels the menu's level selector moves over.
    static int LevelCount();

protected:
    void Awake() override;
    void CreateDebugUI() override;

private:
    // The count rows of one team's debug army, under a header.
    void CreateTeamRows(int team);
};
