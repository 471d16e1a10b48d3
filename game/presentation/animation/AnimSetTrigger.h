/*
 * Fires one named trigger on the animator whenever its state, or the state machine it sits on, is
 * entered.
 */
#pragma once

#include "engine/animation/Animator.h"

#include <string>

// On entering its state: the trigger is set.
class AnimSetTrigger : public Engine::StateMachineBehaviour {
public:
    std::string parameter = "Trigger";

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override {
        animator.SetTrigger(parameter);
    }
    void OnStateMachineEnter(Engine::Animator& animator, int) override { animator.SetTrigger(parameter); }
};
