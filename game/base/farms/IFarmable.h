#pragma once

#include "engine/scene/Transform.h"

class AIFarmer;

// A spot a farmer works for its farm: a deposit or an animal spawner.
class IFarmable {
public:
    virtual ~IFarmable() = default;
    virtual bool IsAvailable() = 0;
    virtual void OnFarm(AIFarmer* farmer) = 0;
    virtual void SetRespawnTimeFactor(float multiplier) = 0;
    virtual Engine::Transform* GetTransform() = 0;
};
