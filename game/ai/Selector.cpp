/*
 * Starts from the first child on every call, so an earlier child can take over from one that was
 * running.
 */
#include "game/ai/Selector.h"

namespace AIBehaviour {

Node::State Selector::Evaluate(float deltaTime) {
    for (auto& child : children) {
        State result = child->Evaluate(deltaTime);
        if (result == State::Running || result == State::Success) {
            state = result;
            return result;
        }
    }
    state = State::Failure;
    return state;
}

}  // namespace AIBehaviour
