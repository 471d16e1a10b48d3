#pragma once

#include "game/ai/AgentNode.h"

// Stands and faces a target within reach; the combat component swings.
class AttackBehaviour : public AgentNode {
public:
    explicit AttackBehaviour(AIUnit* unit);
    State Evaluate(float deltaTime) override;

private:
    CombatComponent* _combat = nullptr;
};
