#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/ai/UnitBehaviourTree.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/Unit.h"

namespace Engine {
class IPathAgent;
}

// An army's fighting unit: a combat unit that walks with a path-finding agent, steered by its tree.
class AIUnit : public Unit {
public:
    Engine::IPathAgent* PathFinder() const { return _pathfinder.Get(); }
    StrategyManager::Territory DestinationTerritory() const { return _destinationTerritory; }
    bool Defending() const { return _defending; }
    Engine::Vector3 GetSpawnedAtPoint() const { return _spawnedAtPoint; }
    UnitBehaviourTree* BehaviourTree() const { return _behaviourTree.Get(); }

    void Awake() override;
    void Setup(std::shared_ptr<StrategyManager::Team> team, Engine::AssetRef<UnitData> data,
               StrategyManager::Orders orders) override;
    void SetupUnitBehaviour(UnitBehaviourTree::BehaviourType type);

    // Without an agent (a dead unit's is gone) these do nothing and the unit never moves.
    void SetDestination(Engine::Vector3 position, float stopDistance, StrategyManager::Territory destination);
    void Stop();
    bool IsMoving() const;
    void TeleportToDestination();
    StrategyManager::Territory HomeTerritory();

    bool FitsCondition(ApplyCondition condition) override;
    void GameUpdate(float deltaTime) override;

protected:
    Engine::Ref<UnitBehaviourTree> _behaviourTree;
    Engine::Ref<Engine::IPathAgent> _pathfinder;
    StrategyManager::Territory _destinationTerritory = StrategyManager::Territory::Invalid;
    StrategyManager::Territory _spawnedAtTerritory = StrategyManager::Territory::Invalid;
    bool _defending = false;
    Engine::Vector3 _spawnedAtPoint;
};
