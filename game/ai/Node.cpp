/*
 * Keeps the links of the tree and the keyed data that nodes share through it. Children enter
 * through Attach, which skips null entries and sets the back pointer. SetData writes to the node
 * itself while GetData climbs the parents, so an entry on the root is seen from the whole tree
 * unless a nearer node has the same key.
 */
#include "game/ai/Node.h"

namespace AIBehaviour {

Node::Node(NodeList nodes) {
    children.reserve(nodes.size());
    for (auto& node : nodes) Attach(std::move(node));
}

Node::State Node::Evaluate(float deltaTime) {
    (void)deltaTime;
    return State::Failure;
}

void Node::DrawGizmos() {
    for (auto& child : children) child->DrawGizmos();
}

void Node::Attach(std::unique_ptr<Node> node) {
    if (!node) return;
    node->parent = this;
    children.push_back(std::move(node));
}

Node* Node::Add(std::unique_ptr<Node> child) {
    // Taken before the move, which empties child; a null child returns null.
    Node* raw = child.get();
    Attach(std::move(child));
    return raw;
}

void Node::Add(NodeList nodes) {
    children.reserve(children.size() + nodes.size());
    for (auto& node : nodes) Attach(std::move(node));
}

void Node::SetData(std::string_view key, std::any value) {
    for (auto& [name, stored] : _data) {
        if (name == key) {
            stored = std::move(value);
            return;
        }
    }
    _data.emplace_back(std::string(key), std::move(value));
}

std::any* Node::GetData(std::string_view key) {
    for (Node* node = this; node; node = node->parent) {
        for (auto& [name, stored] : node->_data) {
            // Points into the node's own list: adding a new key to that node can move the entries
            // and leave this pointer dangling.
            if (name == key) return &stored;
        }
    }
    return nullptr;
}

const std::any* Node::GetData(std::string_view key) const {
    return const_cast<Node*>(this)->GetData(key);
}

}  // namespace AIBehaviour
