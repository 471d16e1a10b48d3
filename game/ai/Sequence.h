#pragma once

#include "game/ai/Node.h"

namespace AIBehaviour {

// Runs its children in order until one fails. A running child does not stop the others this tick.
class Sequence : public Node {
public:
    Sequence() = default;
    explicit Sequence(NodeList nodes) : Node(std::move(nodes)) {}

    State Evaluate(float deltaTime) override;
};

}  // namespace AIBehaviour
