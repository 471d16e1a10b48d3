#pragma once

#include <memory>

#include "game/base/controls/CameraRevealObject.h"
#include "game/progression/Objective.h"
#include "game/ui/PointableObject.h"

// Gain an amount of one resource, from any source; losses and other types count nothing.
class ResourceObjective : public Objective {
public:
    using Objective::Objective;
    ~ResourceObjective() override;

    void CastData() override;
    void SubscribeCompleteCheckHandler() override;
    void UnsubscribeCompleteCheckHandler() override;
    std::string GetDescription() override;
    float GetProgress() override;
    std::string GetProgressString() override;
    void CheckObjectiveCompleted() override;
    // A new target on the deposit of the type nearest the player, at every call.
    RevealTarget GetCameraRevealObject() override;
    PointableTarget GetPointable() override;

    int32_t GetTargetAmount() const { return _targetAmount; }

private:
    void OnResourceAmountChanged(Resource::Type type, int amount);

    const ResourceObjectiveData* _objectiveData = nullptr;
    int32_t _targetAmount = 0;
    int _changeHandler = 0;
    // The last reveal target made, kept until the next is made.
    RevealTarget _reveal;
};
