#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "game/ai/Node.h"
#include "game/foundation/core/IUpdatable.h"

namespace AIBehaviour {

// An actor's tree. The actor ticks it from its own update; the tree never joins the update set
// itself, or it would run twice a frame.
class BehaviourTree : public Engine::Component, public IUpdatable {
public:
    ~BehaviourTree() override = 0;

    void Setup(std::unique_ptr<Node> root);
    // Evaluates the root once, when one is set.
    void GameUpdate(float deltaTime) override;

    Node* Root() const { return _root.get(); }

protected:
    BehaviourTree() = default;

    std::unique_ptr<Node> _root;
};

}  // namespace AIBehaviour
