#pragma once

#include "game/ai/AgentNode.h"

// Holds the spawn point and faces the front.
class GuardBehaviour : public AgentNode {
public:
    using AgentNode::AgentNode;
    State Evaluate(float deltaTime) override;

private:
    float _rotateProgress = 0.0f;
};
