#pragma once

class AIFarmer;

// A target a farmer works for its farm.
class IFarmable {
public:
    virtual ~IFarmable() = default;
    virtual bool IsAvailable() = 0;
    virtual void OnFarm(AIFarmer* farmer) = 0;
    virtual void SetRespawnTimeFactor(float multiplier) = 0;
};
