/*
 * Answers Failure at the first failing child, otherwise Running if some child runs, otherwise
 * Success, which is also the answer without children.
 */
#include "game/ai/Sequence.h"

namespace AIBehaviour {

Node::State Sequence::Evaluate(float deltaTime) {
    State result = State::Success;
    for (auto& child : children) {
        State childResult = child->Evaluate(deltaTime);
        if (childResult == State::Failure) {
            state = State::Failure;
            return state;
        }
        if (childResult == State::Running) result = State::Running;
    }
    state = result;
    return result;
}

}  // namespace AIBehaviour
