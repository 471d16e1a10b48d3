#pragma once

#include "game/ai/FarmerNode.h"

// With a full stack, or while unloading: heads for the farm's drop-off point.
class StorageFullBehaviour : public FarmerNode {
public:
    using FarmerNode::FarmerNode;

    State Evaluate(float deltaTime) override;
};
