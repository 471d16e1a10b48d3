#pragma once

#include <string>

#include "game/publisher/RewardedAdPack.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A rewarded pack that grants a perk once; it never comes back.
class PerkPack : public RewardedAdPack {
public:
    static inline const std::string PLACEMENT = "rew_skeleton_perk";
    static inline const std::string LABEL = "SKELETONS";

    std::string perk;

    static void RegisterFields(Engine::TypeBinding<PerkPack>& b);

    void Setup() override;
    void Reward(bool success) override;
    void SetupPackUI() override;
};
