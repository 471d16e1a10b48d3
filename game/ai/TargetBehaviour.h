#pragma once

#include "game/ai/FarmerNode.h"

// Keeps or finds a free spot of the field and heads for it; idle without one.
class TargetBehaviour : public FarmerNode {
public:
    using FarmerNode::FarmerNode;

    State Evaluate(float deltaTime) override;
};
