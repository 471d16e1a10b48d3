#pragma once

#include "engine/core/Vector.h"
#include "game/ai/Node.h"
#include "game/combat/StrategyManager.h"

class AIUnit;
class CombatComponent;

// Base of the fighting unit's nodes: the unit they steer and the formation slot last sent.
class AgentNode : public AIBehaviour::Node {
public:
    explicit AgentNode(AIUnit* unit) : aiUnit(unit) {}

    StrategyManager::Territory GetDefendTerritory() const;
    StrategyManager::Territory GetAttackTerritory() const;
    // Walks to the unit's formation slot, scattered a little so that neighbours do not meet.
    void FallbackToBase();
    void FollowPlayer();

    // The tree lives on the unit's object and never outlives it.
    AIUnit* aiUnit = nullptr;

protected:
    // The unit's formation slot; its spawn point when its team has no formation area.
    Engine::Vector3 FormationSlot() const;
    CombatComponent* Combat() const;
    // Standing still: a one-second pause, then 3 degrees a tick towards `facing`; once facing it the
    // pause starts again.
    void PauseThenFace(float& rotateProgress, float deltaTime, Engine::Vector3 facing);
    // World forward for team 0, world back for the others.
    Engine::Vector3 TeamFacing() const;

    Engine::Vector3 _destination;
};
