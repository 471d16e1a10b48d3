#pragma once

#include "game/ai/FarmerNode.h"

// Works the target spot for the work time with a progress bar, harvests it, then pauses briefly.
class GatherBehaviour : public FarmerNode {
public:
    static constexpr float WaitAfterGather = 0.5f;
    static constexpr float TurnRate = 6.0f;

    GatherBehaviour(AIFarmer* owner, float workDuration);

    State Evaluate(float deltaTime) override;

    float WorkTimer() const { return _workTimer; }
    float WorkDuration() const { return _workDuration; }

private:
    float _workTimer = 0.0f;
    float _workDuration = 2.0f;
    float _waitAfterGatherTimer = 0.0f;
};
