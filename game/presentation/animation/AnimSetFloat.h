#pragma once

#include "engine/animation/Animator.h"

#include <string>

// On entering its state: a float parameter set to `value`.
class AnimSetFloat : public Engine::StateMachineBehaviour {
public:
    std::string parameter = "Random";
    float value = 1.0f;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override {
        animator.SetFloat(parameter, value);
    }
    void OnStateMachineEnter(Engine::Animator& animator, int) override { animator.SetFloat(parameter, value); }
};
