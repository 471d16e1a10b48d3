#pragma once

#include <cstdint>
#include <string>

namespace HalvaneSpace {

// The calls into the phone's native code: the publisher's services library and the crash-reporting and
// push-messaging wrapper. Failures of the bridge propagate to the caller, except where it says so.
class HalvanePlatformManager {
public:
    // Bridge handles: the native classes by name.
    static const std::string HalvaneJavaWrapper;
    static const std::string HalvaneJava;
    static const std::string HalvaneActivity;

    // The library later answers with GooleCMPCallback("Done") on "[Halvane]".
    static void ShowGoogleCMPPopup();
    // The token goes out marked as a secret.
    static void Init(const std::string& appToken, const std::string& gameId);
    static std::string GetSessionId();
    static void initializeFB();
    // The envelope carries device ids, so only its length may be shown.
    static void SendEventAndroid(const std::string& eventName, const std::string& sendEventJsonString,
                                 const std::string& fps);
    static void showRatePopup();
    static std::string getInstallStore();
    static int32_t GetApplicationStartTimestamp();

    static void WrapperNotifications();
    static std::string WrapperPushToken();
    static void CrashReportCustomKey(const std::string& key, const std::string& value);
    static void WrapperLevelEnd(int64_t level);
    static void WrapperAdRevenue(const std::string& adType, double adRevenue, const std::string& adNetworkName,
                                 const std::string& adUnitIdentifier);

    // The one operation that sends: nothing before the services are initialized, for an empty name or
    // while internals "events_disable_all" is set; otherwise the envelope goes to SendEventAndroid.
    static void SendEvent(const std::string& eventName, int level, int stage, const std::string& context,
                          const std::string& fps, const std::string& placement, const std::string& adNetwork,
                          const std::string& networkPlacementID, double revenue, bool batchMode);
    static bool IsEmptyEventName(const std::string& eventName);
    // Longer contexts keep their first maxLength characters (code points, so no character is cut in
    // two) followed by " [Max context length <maxLength> chars reached]".
    static std::string TruncateContextIfNeeded(const std::string& context, int maxLength);
    static constexpr int MaxContextLength = 10000;
};

}  // namespace HalvaneSpace
