/*
 * Failure is the answer for an available unit, since it lets a parent Selector go on to its next
 * child.
 */
#include "game/ai/StateCheckBehaviour.h"

#include "game/ai/AIUnit.h"

AIBehaviour::Node::State StateCheckBehaviour::Evaluate(float deltaTime) {
    (void)deltaTime;
    if (aiUnit->Orders() != _lastOrder) {
        aiUnit->Stop();
        _lastOrder = aiUnit->Orders();
    }
    state = aiUnit->IsAvailable() ? State::Failure : State::Success;
    return state;
}
