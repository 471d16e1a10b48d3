#pragma once

#include "engine/animation/Animator.h"

#include <string>

// On entering its state: flips its own value and sets the bool parameter to it.
class AnimToggleBool : public Engine::StateMachineBehaviour {
public:
    std::string parameter = "SomeBool";
    bool _value = false;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) override { Toggle(animator); }
    void OnStateMachineEnter(Engine::Animator& animator, int) override { Toggle(animator); }

private:
    void Toggle(Engine::Animator& animator) {
        _value = !_value;
        animator.SetBool(parameter, _value);
    }
};
