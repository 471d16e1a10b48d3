#pragma once

#include "game/ai/Node.h"

namespace AIBehaviour {

// Tries its children in order and answers with the first that runs or succeeds.
class Selector : public Node {
public:
    Selector() = default;
    explicit Selector(NodeList nodes) : Node(std::move(nodes)) {}

    State Evaluate(float deltaTime) override;
};

}  // namespace AIBehaviour
