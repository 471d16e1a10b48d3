#pragma once

#include "game/ai/FarmerNode.h"

// At the drop-off point: unloads, or waits idle while the farm's storage is full.
class OffloadBehaviour : public FarmerNode {
public:
    using FarmerNode::FarmerNode;

    State Evaluate(float deltaTime) override;
};
