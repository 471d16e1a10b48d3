#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/ai/BehaviourTree.h"

class AIFarmer;

// A farmer's tree: stand still for the first second, unload a full stack, else work the field.
class FarmerBehaviourTree final : public AIBehaviour::BehaviourTree {
public:
    static void RegisterFields(Engine::TypeBinding<FarmerBehaviourTree>& b) { (void)b; }

    // The work time is read from the remote settings here, once.
    void SetupTree(AIFarmer* farmer);

private:
    Engine::Ref<AIFarmer> _farmer;
};
