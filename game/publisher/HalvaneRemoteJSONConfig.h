#pragma once

#include "game/publisher/HalvaneAdsConfig.h"
#include "game/publisher/HalvaneAdsInternals.h"
#include "game/publisher/HalvaneGameInternals.h"
#include "game/publisher/HalvaneGameSettings.h"
#include "game/publisher/LocalizationData.h"
#include "game/publisher/RemoteGameConfig.h"
#include "game/publisher/TolerantJson.h"

#include <optional>
#include <string>
#include <vector>

namespace HalvaneSpace {

// The configuration document. A section the text lacks (or that is not an object or list) stays
// absent, so the section in force can be kept.
struct HalvaneRemoteJSONConfig {
    std::optional<RemoteGameConfig> game_config;
    std::optional<HalvaneGameSettings> game_settings;
    std::optional<HalvaneGameInternals> internals;
    std::optional<HalvaneAdsConfig> ad_config;
    std::optional<HalvaneAdsInternals> ad_internals;
    std::optional<std::vector<HalvaneAdsPlacments>> ads_placements;
    std::optional<std::vector<LocalizationData>> localization;
    std::string version;
    bool debug = false;
    bool mediation_debugger = false;
    std::string gdpr;

    // Read tolerantly: letter case of names ignored, unreadable members logged and skipped.
    static HalvaneRemoteJSONConfig FromJson(const Json& document);
};

}  // namespace HalvaneSpace
