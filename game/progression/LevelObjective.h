#pragma once

#include "game/progression/Objective.h"

class CombatPortal;

// Reach a player level. Checked only at its start: levels rise at the base scene's start.
class LevelObjective : public Objective {
public:
    using Objective::Objective;

    void CastData() override;
    void SubscribeCompleteCheckHandler() override {}
    void UnsubscribeCompleteCheckHandler() override {}
    std::string GetDescription() override;
    float GetProgress() override;
    std::string GetProgressString() override;
    void CheckObjectiveCompleted() override;
    RevealTarget GetCameraRevealObject() override;
    PointableTarget GetPointable() override;

    // Read by the battle gate, also before the objective started.
    int32_t GetTargetLevel() const { return static_cast<const LevelObjectiveData&>(*data).targetLevel; }

private:
    bool LevelReached() const;
    CombatPortal* FindPortal() const;

    const LevelObjectiveData* _objectiveData = nullptr;
};
