/*
 * Keeps the battle's teams by id and passes a team-wide order on to the units. While enabled it
 * listens for the game-loaded event, which stores the level controller and creates the scenario
 * player. Orders reach units through the controller's list, except for the player's own unit,
 * which is told separately.
 */
#include "game/combat/StrategyManager.h"

#include <vector>

#include "game/ai/AIUnit.h"
#include "game/combat/CombatPlayer.h"
#include "game/combat/LevelController.h"
#include "game/combat/PlayerCharacterUnit.h"
#include "game/combat/ScenarioPlayer.h"
#include "game/combat/TowerUnit.h"
#include "game/combat/UnitArea.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"

StrategyManager::Team::Team(int32_t id, TowerUnit* building, UnitArea* area)
    : teamId(id), mainBuilding(building), unitArea(area) {}

bool StrategyManager::Team::CanEngage(AIUnit* unit, ITargetable* target) const {
    (void)target;
    // Team 1 may engage even with a null unit; for other teams a null unit means no.
    if (teamId == 1) return true;
    return unit && unit->Orders() == Orders::Attack;
}

StrategyManager::StrategyManager() = default;
StrategyManager::~StrategyManager() = default;

void StrategyManager::OnEnable() {
    // The flag pairs each subscription with one removal: a second enable would overwrite the
    // stored handler id and leave the first handler attached.
    if (_listening) return;
    _listening = true;
    _loadedHandler = GameEvents::OnGameLoaded.Add([this] { OnGameLoaded(); });
}

void StrategyManager::OnDisable() {
    if (!_listening) return;
    _listening = false;
    GameEvents::OnGameLoaded.Remove(_loadedHandler);
}

void StrategyManager::OnGameLoaded() {
    _lvlController = GetComponent<LevelController>();
    // The constructor spawns the player's army there and then, so this line already adds units to
    // the battle.
    _scenarioPlayer = std::make_unique<ScenarioPlayer>();
}

void StrategyManager::AddTeam(std::shared_ptr<Team> team) {
    if (!team) return;
    // Read first, because the move below leaves the pointer empty.
    const int32_t id = team->teamId;
    _teamMap[id] = std::move(team);
}

std::shared_ptr<StrategyManager::Team> StrategyManager::GetTeam(int32_t teamId) const {
    auto it = _teamMap.find(teamId);
    return it == _teamMap.end() ? nullptr : it->second;
}

void StrategyManager::SetOrders(int32_t team, Orders orders) {
    // The player's unit is no entry of the level controller's list.
    if (team == 0) {
        auto* player = dynamic_cast<CombatPlayer*>(The::Player.Get());
        if (PlayerCharacterUnit* unit = player ? player->GetUnit() : nullptr) unit->OnAttackOrderChange(orders);
    }
    // Until the load event has run the stored controller is empty, so it is looked up on the own
    // object instead.
    LevelController* controller = _lvlController ? _lvlController.Get() : GetComponent<LevelController>();
    if (!controller) return;
    // A copy: a unit told to attack may create or kill others while the orders go round.
    std::vector<Engine::Ref<Unit>> units = controller->Units();
    for (const Engine::Ref<Unit>& ref : units) {
        Unit* unit = ref.Get();
        // Tested for each unit as its turn comes, since an earlier order in this loop may have
        // killed or destroyed it.
        if (unit && unit->IsAvailable() && unit->GetTeamId() == team) unit->SetOrders(orders, true);
    }
}
