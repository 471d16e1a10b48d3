#pragma once

#include "game/ai/AgentNode.h"

// Under attack orders, marches on the enemy's main building (sent once).
class MoveToAttackBaseBehaviour : public AgentNode {
public:
    explicit MoveToAttackBaseBehaviour(AIUnit* unit);
    State Evaluate(float deltaTime) override;

private:
    CombatComponent* _combat = nullptr;
};
