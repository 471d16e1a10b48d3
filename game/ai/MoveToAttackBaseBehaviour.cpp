/*
 * Under attack orders, sends the unit to the enemy's main building and then reports Running while
 * the orders and the building last. Other orders, no team, no enemy or no building make it fail.
 */
#include "game/ai/MoveToAttackBaseBehaviour.h"

#include "game/ai/AIUnit.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/TowerUnit.h"

#include <limits>
#include <memory>

MoveToAttackBaseBehaviour::MoveToAttackBaseBehaviour(AIUnit* unit)
    : AgentNode(unit), _combat(unit ? unit->Combat() : nullptr) {}

AIBehaviour::Node::State MoveToAttackBaseBehaviour::Evaluate(float deltaTime) {
    (void)deltaTime;
    if (aiUnit->Orders() != StrategyManager::Orders::Attack) {
        state = State::Failure;
        return state;
    }
    // A level may lack a main building, and the base's team record has no enemy: nothing to march on.
    const auto& team = aiUnit->Team();
    // The team holds its enemy weakly; the locked pointer keeps that record alive for the rest of
    // this call.
    const std::shared_ptr<StrategyManager::Team> enemy = team ? team->enemy.lock() : nullptr;
    TowerUnit* building = enemy ? enemy->mainBuilding.Get() : nullptr;
    if (!building) {
        state = State::Failure;
        return state;
    }
    const StrategyManager::Territory attack = GetAttackTerritory();
    // Comparing territories avoids a new order every tick, so the building's position is read only
    // when an order is sent.
    if (aiUnit->DestinationTerritory() != attack) {
        // Without a combat component the stop distance is the lowest float, which no real distance
        // can fall to.
        const float range = _combat ? _combat->GetAbilityRange() : std::numeric_limits<float>::lowest();
        aiUnit->SetDestination(building->GetPosition(CharacterBody::Bone::Root), range, attack);
    }
    state = State::Running;
    return state;
}
