#include "game/publisher/HalvanePlatformManager.h"

#include "engine/platform/NativeBridge.h"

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
    // Filled in by its own issue.
    (void)eventName, (void)level, (void)stage, (void)context, (void)fps, (void)placement, (void)adNetwork,
        (void)networkPlacementID, (void)revenue, (void)batchMode;
}

}  // namespace HalvaneSpace
