#pragma once

#include "engine/scene/Object.h"
#include "game/ai/Node.h"

class AIAnimal;

// A node of an animal's tree, acting on its animal.
class AnimalNode : public AIBehaviour::Node {
public:
    explicit AnimalNode(AIAnimal* owner) : animal(owner) {}

    Engine::Ref<AIAnimal> animal;
};
