/*
 * Keeps the record of where the install came from. Both entry points pass copies of their
 * arguments to a coroutine started on `instance`, which waits for `initialized` and then updates
 * the attribution statics and their stored "halvane_" copies, ending with SaveSettings.
 * HalvanePlatformManager::SendEvent reads the same statics for its envelope, so events sent after
 * an update carry the new values.
 */
#include "game/publisher/HalvaneManager.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"

#include <exception>

namespace HalvaneSpace {

using Engine::PlayerPrefs;

void HalvaneManager::SendAttribution(const std::string& source, const std::string& campaign,
                                     const std::string& creative, const std::string& trackerToken,
                                     const std::string& externalDeviceId, const std::string& addGroup) {
    if (!instance) return;
    Engine::StartCoroutine(*instance, instance->SendAttributionRoutine(source, campaign, creative, trackerToken,
                                                                       externalDeviceId, addGroup));
}

// The strings are taken by value because the routine may stay suspended long after the caller's
// references have ended.
Engine::Routine HalvaneManager::SendAttributionRoutine(std::string source, std::string campaign,
                                                       std::string creative, std::string trackerToken,
                                                       std::string externalDeviceId, std::string addGroup) {
    if (!initialized) co_await Engine::WaitUntil([] { return initialized; });
    // The parameters hide the statics of the same name, so the class name is needed: a bare
    // `source = source` would assign the parameter to itself.
    HalvaneManager::source = source;
    HalvaneManager::campaign = campaign;
    HalvaneManager::creative = creative;
    HalvaneManager::tracker = trackerToken;
    HalvaneManager::externalDeviceId = externalDeviceId;
    HalvaneManager::sourceAppId = addGroup;
    try {
        PlayerPrefs::SetString("halvane_source", source);
        PlayerPrefs::SetString("halvane_campaign", campaign);
        PlayerPrefs::SetString("halvane_creative", creative);
        PlayerPrefs::SetString("halvane_tracker", trackerToken);
        PlayerPrefs::SetString("halvane_externalDeviceId", externalDeviceId);
        PlayerPrefs::SetString("halvane_sourceAppId", addGroup);
        SaveSettings();
    } catch (const std::exception&) {
        // The identity is in force for this run all the same.
    }
}

// Asks the stored value, not the static, so it stays true in a run where the source was set but
// could not be stored.
bool HalvaneManager::CheckSource() { return PlayerPrefs::GetString("halvane_source").empty(); }

void HalvaneManager::SendConversionData(const std::map<std::string, std::string>& values,
                                        const std::string& conversionData) {
    if (!instance) return;
    Engine::StartCoroutine(*instance, instance->SendConversionDataRoutine(values, conversionData));
}

Engine::Routine HalvaneManager::SendConversionDataRoutine(std::map<std::string, std::string> values,
                                                          std::string conversionData) {
    if (!initialized) co_await Engine::WaitUntil([] { return initialized; });
    SendEvent("conversion_data", conversionData);
    // "media_source" wins over "af_status". With neither present the source in force is kept and
    // written back below; for example, a map holding just "campaign" changes the campaign and
    // leaves the source as it was.
    if (auto it = values.find("media_source"); it != values.end()) source = it->second;
    else if (auto status = values.find("af_status"); status != values.end()) source = status->second;
    if (auto it = values.find("campaign"); it != values.end()) campaign = it->second;
    PlayerPrefs::SetString("halvane_source", source);
    PlayerPrefs::SetString("halvane_campaign", campaign);
    SaveSettings();
}

}  // namespace HalvaneSpace
