#pragma once

#include "game/publisher/TolerantJson.h"

namespace HalvaneSpace {

// The configuration's "internals" section: the services' switches.
struct HalvaneGameInternals {
    bool gdpr_enabled = false;
    bool offline_time_enabled = false;
    bool banner_enabled = true;
    bool interstitial_enabled = true;
    bool rewarded_enabled = true;
    bool notification_enabled = true;
    bool firebase_ads_events_enabled = true;
    bool use_banner_version_settings = false;
    bool appharbr_enabled = false;
    bool events_disable_all = false;
    bool events_disable_custom = false;
    bool use_appharbr_version_settings = false;

    // Read tolerantly, starting from the defaults.
    static HalvaneGameInternals FromJson(const Json& section);
};

}  // namespace HalvaneSpace
