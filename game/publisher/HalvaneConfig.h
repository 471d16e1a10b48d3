#pragma once

#include "game/publisher/PublisherSettings.h"

#include <string>

namespace HalvaneSpace {

// The game's configuration of the services: its identifier, the ad placements, and the process-start
// hook.
class HalvaneConfig {
public:
    // 32 lower-case hexadecimal digits, a build setting.
    static std::string gameId;

    static inline const std::string AD_INTERSTITIAL_PLACEMENT = "int_placememt";
    static inline const std::string AD_REW_RES_GOLD = "rew_resources_gold";
    static inline const std::string AD_REW_ADD_TIME = "rew_add_time";
    static inline const std::string AD_REW_SKELETON_PERK = "rew_skeleton_perk";
    static inline const std::string AD_REW_SUGGESTED_RESOURCE = "rew_suggested_resource";
    static inline const std::string AD_REW_SKIP_TO_FULL_ARMY = "rew_skip_to_full_army";
    static inline const std::string AD_INT_AFTER_COMBAT = "int_after_combat";
    static inline const std::string AD_INT_GATHERING = "int_gathering";
    static inline const std::string AD_INT_BUILDING_BUILT = "int_building_built";
    static inline const std::string AD_INT_BUILDING_UPGRADED = "int_building_upgraded";
    static inline const std::string AD_INT_TIMED_GAMEPLAY = "int_timed_gameplay";

    // Takes the build settings (the game id here, the token into HalvaneManager).
    static void Configure(const PublisherSettings& settings);
    static const PublisherSettings& settings();

    // Runs once per process before the first scene loads: Halvane::Init(). It runs outside every
    // lifecycle call, so an escaping failure is logged as an exception entry here, the way the engine
    // treats its callbacks, instead of ending the process.
    static void init();

    static void ResetForTests();
};

}  // namespace HalvaneSpace
