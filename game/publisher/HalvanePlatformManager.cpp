/*
 * Turns the game's calls into static calls on three native classes: the services library, its
 * activity and the crash and push wrapper. Most methods forward their arguments as they are.
 * SendEvent does more: it checks whether events may go out, gathers identity, attribution and
 * install data from HalvaneManager's statics into one JSON envelope, and passes that to
 * SendEventAndroid. Those statics are read at the moment of sending, so an event reflects the
 * values then in force.
 */
#include "game/publisher/HalvanePlatformManager.h"

#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "game/publisher/analytics/HalvaneSendEventJson.h"

namespace HalvaneSpace {

using Engine::NativeArg;
using Engine::NativeBridge;

const std::string HalvanePlatformManager::HalvaneJavaWrapper = NativeBridge::CrashPushWrapperClass;
const std::string HalvanePlatformManager::HalvaneJava = NativeBridge::HalvaneJavaClass;
const std::string HalvanePlatformManager::HalvaneActivity = NativeBridge::HalvaneActivityClass;

void HalvanePlatformManager::ShowGoogleCMPPopup() {
    NativeBridge::CallStatic(HalvaneJava, "ShowGoogleCMPPopup");
}

void HalvanePlatformManager::Init(const std::string& appToken, const std::string& gameId) {
    NativeBridge::CallStatic(HalvaneJava, "Init", {NativeArg::Secret(appToken), NativeArg(gameId)});
}

std::string HalvanePlatformManager::GetSessionId() {
    return NativeBridge::CallStaticString(HalvaneJava, "getSessionId");
}

void HalvanePlatformManager::initializeFB() {
    NativeBridge::CallStatic(HalvaneJava, "initializeFB");
}

// Makes no checks of its own: a direct call bypasses the start-up, empty-name and
// "events_disable_all" tests in SendEvent. The fps text travels beside the envelope, not inside
// it.
void HalvanePlatformManager::SendEventAndroid(const std::string& eventName, const std::string& sendEventJsonString,
                                              const std::string& fps) {
    NativeBridge::CallStatic(HalvaneJava, "SendEvent",
                             {NativeArg(eventName), NativeArg::LengthOnly(sendEventJsonString), NativeArg(fps)});
}

void HalvanePlatformManager::showRatePopup() {
    NativeBridge::CallStatic(HalvaneJava, "showRatePopup");
}

std::string HalvanePlatformManager::getInstallStore() {
    return NativeBridge::CallStaticString(HalvaneJava, "getInstallStore");
}

int32_t HalvanePlatformManager::GetApplicationStartTimestamp() {
    return NativeBridge::CallStaticInt(HalvaneActivity, "getApplicationStartTimestamp");
}

void HalvanePlatformManager::WrapperNotifications() {
    NativeBridge::CallStatic(HalvaneJavaWrapper, "WrapperNotifications");
}

std::string HalvanePlatformManager::WrapperPushToken() {
    return NativeBridge::CallStaticString(HalvaneJavaWrapper, "WrapperPushToken");
}

void HalvanePlatformManager::CrashReportCustomKey(const std::string& key, const std::string& value) {
    NativeBridge::CallStatic(HalvaneJavaWrapper, "CrashReportCustomKey", {NativeArg(key), NativeArg(value)});
}

void HalvanePlatformManager::WrapperLevelEnd(int64_t level) {
    NativeBridge::CallStatic(HalvaneJavaWrapper, "WrapperLevelEnd", {NativeArg(level)});
}

void HalvanePlatformManager::WrapperAdRevenue(const std::string& adType, double adRevenue,
                                              const std::string& adNetworkName, const std::string& adUnitIdentifier) {
    NativeBridge::CallStatic(HalvaneJavaWrapper, "WrapperAdRevenue",
                             {NativeArg(adType), NativeArg(adRevenue), NativeArg(adNetworkName),
                              NativeArg(adUnitIdentifier)});
}

void HalvanePlatformManager::SendEvent(const std::string& eventName, int level, int stage, const std::string& context,
                                       const std::string& fps, const std::string& placement,
                                       const std::string& adNetwork, const std::string& networkPlacementID,
                                       double revenue, bool batchMode) {
    if (!HalvaneManager::initialized || IsEmptyEventName(eventName)) return;
    // Read afresh for each event, so a configuration applied during the run can stop or resume
    // sending from the next event on.
    if (HalvaneRemoteConfig::gameInternalSettings.events_disable_all) return;
    HalvaneSendEventJson envelope;
    envelope.level = level;
    envelope.stage = stage;
    // Shortened before ToJson, so the limit counts the context's own characters and not the
    // escapes that JSON adds, and the cut cannot break the envelope's syntax.
    envelope.context = TruncateContextIfNeeded(context, MaxContextLength);
    envelope.app_ver = HalvaneManager::appVersion;
    envelope.device = HalvaneManager::device;
    envelope.device_id = HalvaneManager::deviceId;
    envelope.device_idfa = HalvaneManager::deviceIDFA;
    envelope.device_os = HalvaneManager::deviceOS;
    envelope.source = HalvaneManager::source;
    envelope.campaign = HalvaneManager::campaign;
    envelope.creative = HalvaneManager::creative;
    envelope.tracker = HalvaneManager::tracker;
    envelope.external_device_id = HalvaneManager::externalDeviceId;
    envelope.source_app_id = HalvaneManager::sourceAppId;
    envelope.placement = placement;
    envelope.ad_network = adNetwork;
    envelope.network_placement_id = networkPlacementID;
    envelope.init_app_ver = HalvaneManager::firstGameInstallAppVersion;
    envelope.init_ts = HalvaneManager::firstGameInstallTime;
    envelope.bundle_id = Engine::Application::identifier();
    // Comes from storage and not from a static; a player without a stored value is reported with
    // 0.
    envelope.play_time = Engine::PlayerPrefs::GetInt("halvane_play_time", 0);
    // Values of -1 and below are sent as 0, and so is NaN, since its comparison is false. Anything
    // above -1 passes unchanged: 0.02 stays 0.02, and -0.5 stays -0.5.
    envelope.revenue = revenue > -1.0 ? revenue : 0.0;
    envelope.install_store = HalvaneManager::installStore;
    envelope.batch_mode = batchMode;
    SendEventAndroid(eventName, envelope.ToJson(), fps);
}

bool HalvanePlatformManager::IsEmptyEventName(const std::string& eventName) { return eventName.empty(); }

std::string HalvanePlatformManager::TruncateContextIfNeeded(const std::string& context, int maxLength) {
    // Without this a negative limit would become a huge size_t in the comparison below and switch
    // the limit off.
    if (maxLength < 0) maxLength = 0;
    // Counted in code points: a cut inside a UTF-8 sequence would send an invalid text.
    size_t characters = 0;
    for (size_t i = 0; i < context.size(); ++i) {
        // UTF-8 continuation bytes have the top bits 10 and do not start a character. In a
        // two-byte letter such as C3 A9, C3 is counted and A9 is skipped.
        if ((static_cast<unsigned char>(context[i]) & 0xC0) == 0x80) continue;
        // Tested when a further character begins, so a text of exactly maxLength characters is
        // returned whole. With a limit of 3, "abc" is unchanged, while "abcd" stops at index 3 and
        // gives "abc [Max context length 3 chars reached]". The notice comes on top of the limit,
        // so the result is longer than maxLength.
        if (characters == static_cast<size_t>(maxLength))
            return context.substr(0, i) + " [Max context length " + std::to_string(maxLength) + " chars reached]";
        ++characters;
    }
    return context;
}

}  // namespace HalvaneSpace
