/*
 * Joins a combat unit to a path agent and a behaviour tree. Awake finds the agent, Setup records
 * where the unit started, and each GameUpdate runs the unit's own logic, then the tree, then
 * copies the current speed stat to the agent. The movement methods all go through that one agent.
 */
#include "game/ai/AIUnit.h"

#include "engine/core/Quaternion.h"
#include "engine/nav/IPathAgent.h"
#include "game/combat/CombatComponent.h"

void AIUnit::Awake() {
    Unit::Awake();
    _pathfinder = GetComponent<Engine::IPathAgent>();
}

void AIUnit::Setup(std::shared_ptr<StrategyManager::Team> team, Engine::AssetRef<UnitData> data,
                   StrategyManager::Orders orders) {
    Unit::Setup(std::move(team), std::move(data), orders);
    _spawnedAtPoint = transform().position();
    _spawnedAtTerritory = CurrentTerritory();
}

void AIUnit::SetupUnitBehaviour(UnitBehaviourTree::BehaviourType type) {
    // The tree component is created on first use and reused afterwards, so changing behaviour only
    // sets the same tree up again.
    UnitBehaviourTree* tree = _behaviourTree.Get();
    if (!tree) {
        tree = gameObject().AddComponent<UnitBehaviourTree>();
        _behaviourTree = tree;
    }
    tree->SetupTree(type);
}

void AIUnit::SetDestination(Engine::Vector3 position, float stopDistance,
                            StrategyManager::Territory destination) {
    Engine::IPathAgent* agent = _pathfinder.Get();
    if (!agent) return;
    agent->endReachedDistance = stopDistance;
    agent->SetDestination(position);
    _destinationTerritory = destination;
}

void AIUnit::Stop() {
    if (Engine::IPathAgent* agent = _pathfinder.Get()) agent->ClearPath();
}

bool AIUnit::IsMoving() const {
    const Engine::IPathAgent* agent = _pathfinder.Get();
    return agent && agent->hasPath() && !agent->reachedEndOfPath();
}

void AIUnit::TeleportToDestination() {
    Engine::IPathAgent* agent = _pathfinder.Get();
    if (!agent) return;
    // Team 0 faces forward and the other teams backward.
    const Engine::Vector3 facing = GetTeamId() == 0 ? Engine::Vector3::forward() : Engine::Vector3::back();
    transform().SetRotation(Engine::Quaternion::LookRotation(facing));
    agent->Teleport(agent->destination(), true);
}

StrategyManager::Territory AIUnit::HomeTerritory() {
    // Setup may run where no territory is found yet; the lookup is then repeated on each call
    // until it gives a valid one, which is kept.
    if (_spawnedAtTerritory == StrategyManager::Territory::Invalid) _spawnedAtTerritory = CurrentTerritory();
    return _spawnedAtTerritory;
}

bool AIUnit::FitsCondition(ApplyCondition condition) {
    // Defending counts as free only while there is no target; a unit without a combat component
    // has none.
    const bool defendingFree = Orders() == StrategyManager::Orders::Defend && !(Combat() && Combat()->HasTarget());
    switch (condition) {
    case ApplyCondition::DefendingNonEngaged:
        return defendingFree;
    case ApplyCondition::DefendingNonEngagedNonFullHealth:
        // The maximum is rounded to health units before comparing, so a fractional stat cannot
        // make a fully healed unit look hurt.
        return defendingFree && Health() < RoundToHealth(GetFinalStatValue(EffectType::MaxHealth));
    default:
        return Unit::FitsCondition(condition);
    }
}

void AIUnit::GameUpdate(float deltaTime) {
    Unit::GameUpdate(deltaTime);
    // A ticking status may have killed the unit just now; its agent is gone with it.
    if (!IsAvailable()) return;
    if (UnitBehaviourTree* tree = _behaviourTree.Get()) tree->GameUpdate(deltaTime);
    // Copied every tick so that a status changing the speed takes effect on a walk already under
    // way.
    if (Engine::IPathAgent* agent = _pathfinder.Get()) agent->maxSpeed = GetFinalStatValue(EffectType::Speed);
}
