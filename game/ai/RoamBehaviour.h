#pragma once

#include "game/ai/AnimalNode.h"

// Idle, speak once somewhere in the pause, run to a random point near home, idle again.
class RoamBehaviour : public AnimalNode {
public:
    using AnimalNode::AnimalNode;

    State Evaluate(float deltaTime) override;

    bool IsWaiting() const { return _waiting; }
    float WaitingProgress() const { return _waitingProgress; }
    float SpeakProgress() const { return _speakProgress; }

private:
    float _waitingProgress = 0.0f;
    bool _waiting = false;
    float _speakProgress = 0.0f;
};
