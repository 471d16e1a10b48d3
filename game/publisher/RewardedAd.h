#pragma once

#include <string>

#include "engine/scene/Component.h"

// Base of every rewarded reward in the world: its placement, its kind and whether an ad is pending.
class RewardedAd : public Engine::Component {
public:
    enum class Type { Unset = 0, ResourcePack = 1, PerkPack = 2, SuggestedResource = 3 };

    std::string id;
    Type type = Type::Unset;
    bool waitingForResponse = false;

    Type AdType() const { return type; }

    void Init(const std::string& rewardedId, Type rewardedType);
    bool IsAdAvailable() const;
    virtual void PlayAd();
    virtual void Reward(bool success);

protected:
    RewardedAd() = default;
};
