#include "game/ai/JustSummonedBehaviour.h"

AIBehaviour::Node::State JustSummonedBehaviour::Evaluate(float deltaTime) {
    // Tested before the time is added: with ticks of 0.5 seconds the first three calls succeed and
    // the fourth fails.
    state = _timeSinceSummoned > 1.0f ? State::Failure : State::Success;
    _timeSinceSummoned += deltaTime;
    return state;
}
