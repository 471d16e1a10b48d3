#pragma once

#include "engine/scene/Object.h"
#include "game/base/storages/ResourceStorage.h"
#include "game/progression/Objective.h"

// Collect a resource: every inventory gain of the type counts, whatever its source; the storage
// only gives the place to show.
class CollectObjective : public Objective {
public:
    using Objective::Objective;
    ~CollectObjective() override;

    void GetReferences() override;
    void CastData() override;
    void SubscribeCompleteCheckHandler() override;
    void UnsubscribeCompleteCheckHandler() override;
    std::string GetDescription() override;
    float GetProgress() override;
    std::string GetProgressString() override;
    void CheckObjectiveCompleted() override;
    RevealTarget GetCameraRevealObject() override;
    // Made on first use and kept.
    PointableTarget GetPointable() override;

private:
    void FindObjectiveStorage();

    const CollectObjectiveData* _objectiveData = nullptr;
    Engine::Ref<ResourceStorage> _storage;
    PointableTarget _pointable;
    RevealTarget _reveal;
    int32_t _targetAmount = 0;
    int _changeHandler = 0;
};
