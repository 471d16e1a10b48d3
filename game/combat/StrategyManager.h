#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class AIUnit;
class ITargetable;
class LevelController;
class ScenarioPlayer;
class TowerUnit;
class UnitArea;

// The battle teams and their orders.
class StrategyManager : public Engine::Component {
public:
    enum class Orders : int32_t { Defend = 0, Attack = 1 };
    // A unit's destination tag for the unit AI.
    enum class Territory : int32_t { Invalid = 0, Player = 1, Neutral = 2, Enemy = 3, AroundPlayer = 4 };

    // One side of a battle. Shared by the manager and every unit of the team.
    class Team {
    public:
        Team(int32_t teamId, TowerUnit* mainBuilding, UnitArea* unitArea);

        int32_t teamId = 0;
        Engine::Ref<TowerUnit> mainBuilding;
        Engine::Ref<UnitArea> unitArea;
        // The two teams name each other, so the link is weak.
        std::weak_ptr<Team> enemy;

        void SetEnemy(const std::shared_ptr<Team>& team) { enemy = team; }
        // The enemy always engages; the player's side only under attack orders.
        bool CanEngage(AIUnit* unit, ITargetable* target) const;
    };

    StrategyManager();
    ~StrategyManager() override;

    void OnEnable() override;
    void OnDisable() override;

    // Replaces a team stored under the same id.
    void AddTeam(std::shared_ptr<Team> team);
    // Null for a team never added.
    std::shared_ptr<Team> GetTeam(int32_t teamId) const;
    // Every available unit of the team in the level controller's list, those ignoring team orders too.
    void SetOrders(int32_t team, Orders orders);

    ScenarioPlayer* GetScenarioPlayer() const { return _scenarioPlayer.get(); }
    // The developer menu's "Scenario Active" switch.
    void DebugToggleScenarioActive(bool active) { _receiveUpdate = active; }
    bool ReceivesUpdate() const { return _receiveUpdate; }

private:
    void OnGameLoaded();

    std::unique_ptr<ScenarioPlayer> _scenarioPlayer;
    Engine::Ref<LevelController> _lvlController;
    int _loadedHandler = 0;
    bool _listening = false;
    std::map<int32_t, std::shared_ptr<Team>> _teamMap;
    bool _receiveUpdate = true;
};
