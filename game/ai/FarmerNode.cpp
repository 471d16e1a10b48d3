/*
 * Reads the path agent from the farmer once, at construction; a null farmer gives a null agent.
 */
#include "game/ai/FarmerNode.h"

#include "game/ai/AIFarmer.h"

FarmerNode::FarmerNode(AIFarmer* owner) : farmer(owner), pathfinder(owner ? owner->GetPathfinder() : nullptr) {}
