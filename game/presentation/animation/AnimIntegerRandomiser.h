#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"

#include <string>

// On entering its state: an integer parameter drawn from minimum to maximum, both included.
class AnimIntegerRandomiser : public Engine::StateMachineBehaviour {
public:
    std::string parameter = "Random";
    int minimum = 1;
    int maximum = 4;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override { Apply(animator); }
    void OnStateMachineEnter(Engine::Animator& animator, int) override { Apply(animator); }

private:
    void Apply(Engine::Animator& animator) const {
        animator.SetInteger(parameter, Engine::Random::Range(minimum, maximum + 1));
    }
};
