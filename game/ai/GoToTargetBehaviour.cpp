/*
 * Chases a target the team may engage by sending its current position as the destination on every
 * tick. The stop distance is 0.2 less than the ability range, so a range of 2 stops the unit at
 * 1.8, inside its reach and not on the edge.
 */
#include "game/ai/GoToTargetBehaviour.h"

#include "game/ai/AIUnit.h"
#include "game/combat/CombatComponent.h"

GoToTargetBehaviour::GoToTargetBehaviour(AIUnit* unit)
    : AgentNode(unit), _combat(unit ? unit->Combat() : nullptr) {}

AIBehaviour::Node::State GoToTargetBehaviour::Evaluate(float deltaTime) {
    (void)deltaTime;
    ITargetable* target = _combat ? _combat->Target() : nullptr;
    const auto& team = aiUnit->Team();
    if (!_combat || !_combat->HasTarget() || !team || !team->CanEngage(aiUnit, target)) {
        state = State::Failure;
        return state;
    }
    // Without abilities the range is the lowest float: the stop distance is never reached.
    aiUnit->SetDestination(target->GetPosition(CharacterBody::Bone::Root), _combat->GetAbilityRange() - 0.2f,
                           StrategyManager::Territory::Invalid);
    // Reaching the target is not reported here; the node keeps running for as long as the checks
    // above hold.
    state = State::Running;
    return state;
}
