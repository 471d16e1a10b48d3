#pragma once

#include "game/ai/AgentNode.h"

// Drops the path when the orders change; succeeds (ending the tick) once the unit is dead.
class StateCheckBehaviour : public AgentNode {
public:
    using AgentNode::AgentNode;
    State Evaluate(float deltaTime) override;

private:
    StrategyManager::Orders _lastOrder = StrategyManager::Orders::Defend;
};
