#pragma once

#include "game/ai/FarmerNode.h"

// Walks the current path: running on the way, failing once there, succeeding without a path.
class TravellingBehaviour : public FarmerNode {
public:
    using FarmerNode::FarmerNode;

    State Evaluate(float deltaTime) override;
};
