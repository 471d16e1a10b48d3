#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/ai/BehaviourTree.h"

class AIAnimal;

// An animal's tree: a selector over its one roaming behaviour, built when the tree starts.
class AnimalBehaviourTree final : public AIBehaviour::BehaviourTree {
public:
    static void RegisterFields(Engine::TypeBinding<AnimalBehaviourTree>& b) { (void)b; }

    void SetupTree();

    void Awake() override;
    void Start() override;

private:
    Engine::Ref<AIAnimal> _agent;
};
