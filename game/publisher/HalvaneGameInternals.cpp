/*
 * Builds the switch record by starting from the header's defaults and handing each field, with its
 * JSON key, to TolerantJson::Read; a new switch needs both a field and a line here.
 */
#include "game/publisher/HalvaneGameInternals.h"

namespace HalvaneSpace {

HalvaneGameInternals HalvaneGameInternals::FromJson(const Json& section) {
    using TolerantJson::Read;
    // The starting values differ: the banner, interstitial, rewarded, notification and
    // firebase_ads_events switches begin on, the other seven off.
    HalvaneGameInternals s;
    const std::string where = "internals";
    Read(section, "gdpr_enabled", s.gdpr_enabled, where);
    Read(section, "offline_time_enabled", s.offline_time_enabled, where);
    Read(section, "banner_enabled", s.banner_enabled, where);
    Read(section, "interstitial_enabled", s.interstitial_enabled, where);
    Read(section, "rewarded_enabled", s.rewarded_enabled, where);
    Read(section, "notification_enabled", s.notification_enabled, where);
    Read(section, "firebase_ads_events_enabled", s.firebase_ads_events_enabled, where);
    Read(section, "use_banner_version_settings", s.use_banner_version_settings, where);
    Read(section, "appharbr_enabled", s.appharbr_enabled, where);
    Read(section, "events_disable_all", s.events_disable_all, where);
    Read(section, "events_disable_custom", s.events_disable_custom, where);
    Read(section, "use_appharbr_version_settings", s.use_appharbr_version_settings, where);
    return s;
}

}  // namespace HalvaneSpace
