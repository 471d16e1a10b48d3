/*
 * Succeeds while the unit has a target in range that its team lets it engage, ending any walk and
 * snapping the unit round to face it. Otherwise it fails, which lets a parent selector try its
 * next node.
 */
#include "game/ai/AttackBehaviour.h"

#include "engine/core/Quaternion.h"
#include "engine/nav/IPathAgent.h"
#include "game/ai/AIUnit.h"
#include "game/combat/CombatComponent.h"

AttackBehaviour::AttackBehaviour(AIUnit* unit) : AgentNode(unit), _combat(unit ? unit->Combat() : nullptr) {}

AIBehaviour::Node::State AttackBehaviour::Evaluate(float deltaTime) {
    (void)deltaTime;
    ITargetable* target = _combat ? _combat->Target() : nullptr;
    const auto& team = aiUnit->Team();
    // These checks come first because the target is dereferenced below.
    if (!_combat || !_combat->HasTarget() || !_combat->InAttackRange() || !team || !team->CanEngage(aiUnit, target)) {
        state = State::Failure;
        return state;
    }
    if (Engine::IPathAgent* agent = aiUnit->PathFinder(); agent && agent->hasPath()) aiUnit->Stop();
    Engine::Transform& t = aiUnit->transform();
    const Engine::Vector3 toTarget = target->GetPosition(CharacterBody::Bone::Root) - t.position();
    // A unit exactly on its target's position keeps its rotation, since a zero vector gives no
    // direction to look in.
    if (toTarget.sqrMagnitude() > 0.0f) t.SetRotation(Engine::Quaternion::LookRotation(toTarget));
    state = State::Success;
    return state;
}
