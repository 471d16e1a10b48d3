#pragma once

#include <string>

namespace Engine {

class Animator;

// What a behaviour is told about the state being entered.
struct AnimatorStateInfo {
    std::string name; // full name, sub-state machines separated by dots ("Combat.Attack")
    int fullPathHash = 0;
    int shortNameHash = 0; // hash of the part after the last dot
    bool IsName(const std::string& stateName) const;
};

// Logic attached to an animator state or to a sub-state machine. A behaviour on a state hears each
// entry of that state; one on a sub-state machine hears each entry of the states inside it and, once
// per arrival from outside, OnStateMachineEnter.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator;
        (void)stateInfo;
        (void)layerIndex;
    }
    virtual void OnStateMachineEnter(Animator& animator, int stateMachinePathHash) {
        (void)animator;
        (void)stateMachinePathHash;
    }
};

} // namespace Engine
