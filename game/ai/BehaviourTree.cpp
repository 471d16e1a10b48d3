/*
 * Hands each update to the root node and ignores the state it returns.
 */
#include "game/ai/BehaviourTree.h"

namespace AIBehaviour {

// Pure virtual in the header, yet still defined, because derived destructors call it.
BehaviourTree::~BehaviourTree() = default;

void BehaviourTree::Setup(std::unique_ptr<Node> root) { _root = std::move(root); }

void BehaviourTree::GameUpdate(float deltaTime) {
    if (_root) _root->Evaluate(deltaTime);
}

}  // namespace AIBehaviour
