/*
 * Turns the army record of unit ids and counts into live units of team 0, each created through the
 * level controller and put straight onto its place in the formation. A pending debug battle
 * replaces the record first, so the override has to run before the spawn.
 */
#include "game/combat/ScenarioPlayer.h"

#include "game/ai/AIUnit.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/LevelController.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/UnitArea.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/foundation/core/The.h"

void ScenarioPlayer::DebugCheckArmyOverride() {
    if (!DebuggerCombat::debugBattle) return;
    // Cleared at once, so the debug army is taken for one battle and later ones keep their own
    // record.
    DebuggerCombat::debugBattle = false;
    CombatInstance::ResetArmy();
    for (const auto& [unitId, count] : DebuggerCombat::battle.playerTeam) CombatInstance::AddToArmy(unitId, count);
}

void ScenarioPlayer::SpawnPlayerArmy() {
    // A copy: a created unit may change the record through its listeners.
    const auto army = CombatInstance::GetArmy();
    for (const auto& [unitId, count] : army) Spawn(unitId, count, 0);
}

void ScenarioPlayer::Spawn(const std::string& unitId, int32_t count, int32_t team) {
    LevelController* controller = The::LevelController.Get();
    if (!controller) return;
    for (int32_t i = 0; i < count; ++i) {
        AIUnit* unit = controller->CreateUnit(team, unitId, Engine::Vector3{}, StrategyManager::Orders::Defend,
                                              UnitBehaviourTree::BehaviourType::Unset);
        // An unknown id was logged by the controller; the next ones would fail the same way.
        if (!unit) return;
        UnitArea* area = unit->teamInfo ? unit->teamInfo->unitArea.Get() : nullptr;
        // Without a team or area the unit stays where it was created.
        const Engine::Vector3 slot = area ? area->GetPointForUnit(unit) : unit->transform().position();
        // Set before the teleport, which takes no position of its own.
        unit->SetDestination(slot, 0.1f, StrategyManager::Territory::Invalid);
        unit->TeleportToDestination();
    }
}
