#pragma once

#include "game/ai/AgentNode.h"

// Chases the target until the longest ability reaches it; the destination follows every tick.
class GoToTargetBehaviour : public AgentNode {
public:
    explicit GoToTargetBehaviour(AIUnit* unit);
    State Evaluate(float deltaTime) override;

private:
    CombatComponent* _combat = nullptr;
};
