#pragma once

#include "game/ai/Node.h"

// Holds a new actor still for about its first second.
class JustSummonedBehaviour : public AIBehaviour::Node {
public:
    State Evaluate(float deltaTime) override;

private:
    float _timeSinceSummoned = 0.0f;
};
