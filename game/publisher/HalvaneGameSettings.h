/*
 * Holds the ids, keys and level numbers of one configuration section as plain values, with
 * defaults that stand before reading.
 */
#pragma once

#include "game/publisher/TolerantJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace HalvaneSpace {

// The configuration's "game_settings" section.
struct HalvaneGameSettings {
    std::string facebook_id;
    std::string adjust_id;
    // An optional keeps a missing list apart from an empty one.
    std::optional<std::vector<std::string>> adjust_level_end_tokens;
    int32_t firebase_level_end = -1;
    std::string live_version;
    std::string nimbrel_schema;
    std::string nimbrel_host;
    // Kept as text, like the host, and copied unconverted by HalvaneManager::SetNimbrelSettings.
    std::string nimbrel_port;
    std::string nimbrel_key;
    // Accepted and read by nothing.
    std::string facebook_name;
    std::string facebook_client_token;
    std::string ga_key;
    std::string ga_secret;
    std::string admob_id;
    std::string adjust_level_end_token;
    int32_t adjust_level_end = -1;
    int32_t notification_level_show = 0;

    // Read tolerantly, starting from the defaults.
    static HalvaneGameSettings FromJson(const Json& section);
};

}  // namespace HalvaneSpace
