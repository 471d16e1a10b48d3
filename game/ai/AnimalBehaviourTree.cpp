/*
 * Awake fetches the animal and Start builds the tree, in that order, because the roaming node is
 * given the reference that Awake stored.
 */
#include "game/ai/AnimalBehaviourTree.h"

#include <memory>

#include "game/ai/AIAnimal.h"
#include "game/ai/RoamBehaviour.h"
#include "game/ai/Selector.h"

void AnimalBehaviourTree::Awake() {
    _agent = GetComponent<AIAnimal>();
}

void AnimalBehaviourTree::Start() {
    SetupTree();
}

void AnimalBehaviourTree::SetupTree() {
    Setup(std::make_unique<AIBehaviour::Selector>(
        AIBehaviour::MakeNodes(std::make_unique<RoamBehaviour>(_agent.Get()))));
}
