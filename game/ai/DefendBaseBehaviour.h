#pragma once

#include "game/ai/AgentNode.h"

// Under defend orders, holds the formation slot and faces the front.
class DefendBaseBehaviour : public AgentNode {
public:
    using AgentNode::AgentNode;
    State Evaluate(float deltaTime) override;

private:
    float _rotateProgress = 0.0f;
};
