#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace AIBehaviour {

class Node;
using NodeList = std::vector<std::unique_ptr<Node>>;

// A node of an actor's behaviour tree. A node owns its children; `parent` is a back pointer only.
// Every tick evaluates from the root again, so nothing but the nodes' fields and the blackboard
// carries over between ticks.
class Node {
public:
    enum class State : int32_t { Running = 0, Success = 1, Failure = 2 };

    Node() = default;
    explicit Node(NodeList children);
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The base node is a leaf that always fails and stores nothing.
    virtual State Evaluate(float deltaTime);
    // Editor aid kept for the shape of the tree; draws nothing headless.
    virtual void DrawGizmos();

    Node* Add(std::unique_ptr<Node> child);
    void Add(NodeList children);

    // Sets or replaces this node's own entry.
    void SetData(std::string_view key, std::any value);
    // This node's entry for key, else the nearest ancestor's; null when none has it. Copies nothing.
    std::any* GetData(std::string_view key);
    const std::any* GetData(std::string_view key) const;

    State state = State::Running;
    Node* parent = nullptr;
    NodeList children;

protected:
    void Attach(std::unique_ptr<Node> node);

private:
    // Few keys per node: a flat list searched by view needs no hashing and no temporary string.
    std::vector<std::pair<std::string, std::any>> _data;
};

// Builds a child list from owned nodes of any node type, in the given order.
template <class... Nodes>
NodeList MakeNodes(std::unique_ptr<Nodes>... nodes) {
    NodeList list;
    list.reserve(sizeof...(Nodes));
    (list.push_back(std::move(nodes)), ...);
    return list;
}

}  // namespace AIBehaviour
