/*
 * Forwards each getter to a static string of HalvaneManager, or of HalvaneConfig for the game id.
 * The results are references to that live state, so a caller that wants to keep a value across a
 * later change must copy it.
 */
#include "game/publisher/HalvaneInfo.h"

#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneManager.h"

namespace HalvaneSpace {

const std::string& HalvaneInfo::gameId() const { return HalvaneConfig::gameId; }
const std::string& HalvaneInfo::deviceId() const { return HalvaneManager::deviceId; }
const std::string& HalvaneInfo::deviceIDFA() const { return HalvaneManager::deviceIDFA; }
const std::string& HalvaneInfo::sessionId() const { return HalvaneManager::sessionId; }
const std::string& HalvaneInfo::deviceOS() const { return HalvaneManager::deviceOS; }
const std::string& HalvaneInfo::deviceModel() const { return HalvaneManager::device; }
// Starts as the application's version; a non-empty remote configuration version replaces it during
// start-up.
const std::string& HalvaneInfo::gameVersion() const { return HalvaneManager::appVersion; }
const std::string& HalvaneInfo::country() const { return HalvaneManager::country; }
const std::string& HalvaneInfo::countryCode() const { return HalvaneManager::countryCode; }
const std::string& HalvaneInfo::liveVersion() const { return HalvaneManager::liveVersion; }

}  // namespace HalvaneSpace
