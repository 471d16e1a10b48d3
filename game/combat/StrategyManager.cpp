#include "game/combat/StrategyManager.h"

#include "game/combat/TowerUnit.h"
#include "game/combat/UnitArea.h"

StrategyManager::Team::Team(int32_t id, TowerUnit* building, UnitArea* area)
    : teamId(id), mainBuilding(building), unitArea(area) {}

void StrategyManager::AddTeam(std::shared_ptr<Team> team) {
    if (!team) return;
    const int32_t id = team->teamId;
    _teamMap[id] = std::move(team);
}

std::shared_ptr<StrategyManager::Team> StrategyManager::GetTeam(int32_t teamId) const {
    auto it = _teamMap.find(teamId);
    return it == _teamMap.end() ? nullptr : it->second;
}

void StrategyManager::SetOrders(int32_t team, Orders orders) {
    // Filled in by its own issue.
    (void)team;
    (void)orders;
}
