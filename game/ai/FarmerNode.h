#pragma once

#include "engine/nav/IPathAgent.h"
#include "engine/scene/Object.h"
#include "game/ai/Node.h"

class AIFarmer;

// A node of a farmer's tree. Farmer nodes answer without storing their result as their state.
class FarmerNode : public AIBehaviour::Node {
public:
    explicit FarmerNode(AIFarmer* owner);

    Engine::Ref<AIFarmer> farmer;
    Engine::Ref<Engine::IPathAgent> pathfinder;
};
