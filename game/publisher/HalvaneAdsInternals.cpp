/*
 * Copies the "ad_internals" section and single "ads_placements" rows from JSON into plain structs,
 * one named member at a time. The "where" text passed along with each read names the section the
 * member belongs to.
 */
#include "game/publisher/HalvaneAdsInternals.h"

namespace HalvaneSpace {

using TolerantJson::Read;

// Starts from the defaults in the struct, such as banner_enabled true and a time limit of 30. The
// key texts must match the configuration letter for letter, including spellings like
// "amazon_interstital_id".
HalvaneAdsInternals HalvaneAdsInternals::FromJson(const Json& section) {
    HalvaneAdsInternals s;
    const std::string where = "ad_internals";
    Read(section, "amazon_app_id", s.amazon_app_id, where);
    Read(section, "amazon_banner_id", s.amazon_banner_id, where);
    Read(section, "amazon_banner_tablet_id", s.amazon_banner_tablet_id, where);
    Read(section, "amazon_interstital_id", s.amazon_interstital_id, where);
    Read(section, "amazon_rewarded_id", s.amazon_rewarded_id, where);
    Read(section, "appharbr_inter_ad_time_limit", s.appharbr_inter_ad_time_limit, where);
    Read(section, "banner_id", s.banner_id, where);
    Read(section, "interstitial_id", s.interstitial_id, where);
    Read(section, "rewarded_id", s.rewarded_id, where);
    Read(section, "appharbr_enabled", s.appharbr_enabled, where);
    Read(section, "appharbr_interstitial_watch", s.appharbr_interstitial_watch, where);
    Read(section, "appharbr_rewarded_watch", s.appharbr_rewarded_watch, where);
    Read(section, "appharbr_banner_watch", s.appharbr_banner_watch, where);
    Read(section, "banner_enabled", s.banner_enabled, where);
    return s;
}

// The status stays plain text here and is not checked against remotePlacmentStatus, so an unknown
// word is still stored.
HalvaneAdsPlacments HalvaneAdsPlacments::FromJson(const Json& row) {
    HalvaneAdsPlacments p;
    const std::string where = "ads_placements row";
    Read(row, "placement", p.placement, where);
    Read(row, "status", p.status, where);
    Read(row, "type", p.type, where);
    return p;
}

}  // namespace HalvaneSpace
