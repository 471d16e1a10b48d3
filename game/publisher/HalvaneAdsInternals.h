#pragma once

#include "game/publisher/TolerantJson.h"

#include <cstdint>
#include <string>

namespace HalvaneSpace {

// The configuration's "ad_internals" section: ad units and the ad-quality switches.
struct HalvaneAdsInternals {
    std::string amazon_app_id;
    std::string amazon_banner_id;
    std::string amazon_banner_tablet_id;
    std::string amazon_interstital_id;
    std::string amazon_rewarded_id;
    int32_t appharbr_inter_ad_time_limit = 30;
    std::string banner_id;
    std::string interstitial_id;
    std::string rewarded_id;
    bool appharbr_enabled = false;
    bool appharbr_interstitial_watch = false;
    bool appharbr_rewarded_watch = false;
    bool appharbr_banner_watch = false;
    bool banner_enabled = true;

    static HalvaneAdsInternals FromJson(const Json& section);
};

// The value names are the texts the rows' "status" is compared with.
enum class remotePlacmentStatus { on = 0, off = 1 };

// One row of "ads_placements".
struct HalvaneAdsPlacments {
    std::string placement;
    std::string status;
    std::string type;

    static HalvaneAdsPlacments FromJson(const Json& row);
};

}  // namespace HalvaneSpace
