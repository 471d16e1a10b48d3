/*
 * Success on a stunned unit ends a parent Selector's pass, so later siblings get no turn that
 * tick.
 */
#include "game/ai/StunCheckBehaviour.h"

#include "game/ai/AIUnit.h"

AIBehaviour::Node::State StunCheckBehaviour::Evaluate(float deltaTime) {
    (void)deltaTime;
    if (aiUnit->HasActiveEffect(EffectType::Stun)) {
        aiUnit->Stop();
        state = State::Success;
    } else {
        state = State::Failure;
    }
    return state;
}
