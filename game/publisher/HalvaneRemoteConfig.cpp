#include "game/publisher/HalvaneRemoteConfig.h"

namespace HalvaneSpace {

HalvaneGameSettings HalvaneRemoteConfig::gameSettings;
HalvaneGameInternals HalvaneRemoteConfig::gameInternalSettings;
std::string HalvaneRemoteConfig::version;
bool HalvaneRemoteConfig::debug = false;
std::string HalvaneRemoteConfig::country;
std::string HalvaneRemoteConfig::countryCode;
std::string HalvaneRemoteConfig::statusOfAdsTimeConfig = "default";
bool HalvaneRemoteConfig::initialized = false;

Engine::Routine HalvaneRemoteConfig::RemoteConfigRoutine() {
    // Filled in by its own issue.
    initialized = true;
    co_return;
}

void HalvaneRemoteConfig::ResetForTests() {
    gameSettings = {};
    gameInternalSettings = {};
    version.clear();
    debug = false;
    country.clear();
    countryCode.clear();
    statusOfAdsTimeConfig = "default";
    initialized = false;
}

}  // namespace HalvaneSpace
