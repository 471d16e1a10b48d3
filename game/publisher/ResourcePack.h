#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "game/base/resources/Resource.h"
#include "game/publisher/RewardedAdPack.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A rewarded pack that pays a resource: into the inventory with a floating text, or as flying loot.
class ResourcePack : public RewardedAdPack {
public:
    static inline const std::string PLACEMENT = "rew_resources_gold";

    Resource::Type lootType = Resource::Type::Unset;
    // Pays into the inventory with a floating text; otherwise as loot stacks flying to the player.
    bool onlyText = true;
    // How many loot stacks the payment is cut into.
    int stackAmount = 10;

    static void RegisterFields(Engine::TypeBinding<ResourcePack>& b);

    void Setup() override;
    void Reward(bool success) override;
    void UpdateReward() override;
    void SetupPackUI() override;

    const Resource& reward() const { return _reward; }

    // `amount` in chunks of amount / wantedStacks (1 when that is below 2), the remainder last.
    static std::vector<int> GenerateChunks(int amount, int wantedStacks);
    static void RewardStacks(Engine::Vector3 position, int amount, Resource::Type type, int wantedStacks,
                             bool showText);
    static void ShowFloatingText(Engine::Vector3 position, int amount, Resource::Type type);

private:
    Resource _reward;
};
