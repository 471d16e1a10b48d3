#pragma once

#include "game/ai/AgentNode.h"

// A stunned unit stands where it is and does nothing else.
class StunCheckBehaviour : public AgentNode {
public:
    using AgentNode::AgentNode;
    State Evaluate(float deltaTime) override;
};
