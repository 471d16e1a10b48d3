#pragma once

#include "engine/animation/Animator.h"

#include <string>

// On entering its state: a bool parameter set to `value`.
class AnimSetBool : public Engine::StateMachineBehaviour {
public:
    std::string parameter = "SomeBool";
    bool value = true;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override {
        animator.SetBool(parameter, value);
    }
    void OnStateMachineEnter(Engine::Animator& animator, int) override { animator.SetBool(parameter, value); }
};
