/*
 * Builds the game settings by starting from the header's defaults and handing each field, with its
 * JSON key and the section name, to TolerantJson::Read.
 */
#include "game/publisher/HalvaneGameSettings.h"

namespace HalvaneSpace {

HalvaneGameSettings HalvaneGameSettings::FromJson(const Json& section) {
    using TolerantJson::Read;
    // Texts start empty, and HalvaneManager's start-up takes an empty adjust_id or facebook_id as
    // a reason not to start that service.
    HalvaneGameSettings s;
    const std::string where = "game_settings";
    Read(section, "facebook_id", s.facebook_id, where);
    Read(section, "adjust_id", s.adjust_id, where);
    // The plural key fills an optional list of its own; the singular adjust_level_end_token below
    // is read separately and neither is derived from the other.
    Read(section, "adjust_level_end_tokens", s.adjust_level_end_tokens, where);
    Read(section, "firebase_level_end", s.firebase_level_end, where);
    Read(section, "live_version", s.live_version, where);
    Read(section, "nimbrel_schema", s.nimbrel_schema, where);
    Read(section, "nimbrel_host", s.nimbrel_host, where);
    Read(section, "nimbrel_port", s.nimbrel_port, where);
    Read(section, "nimbrel_key", s.nimbrel_key, where);
    Read(section, "facebook_name", s.facebook_name, where);
    Read(section, "facebook_client_token", s.facebook_client_token, where);
    Read(section, "ga_key", s.ga_key, where);
    Read(section, "ga_secret", s.ga_secret, where);
    Read(section, "admob_id", s.admob_id, where);
    Read(section, "adjust_level_end_token", s.adjust_level_end_token, where);
    Read(section, "adjust_level_end", s.adjust_level_end, where);
    Read(section, "notification_level_show", s.notification_level_show, where);
    return s;
}

}  // namespace HalvaneSpace
