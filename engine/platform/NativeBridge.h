#pragma once

#include "engine/platform/NativeArg.h"
#include "engine/platform/NativeError.h"
#include "engine/platform/NativeSettings.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine {

// One thing the stand-in saw: a static call, a static field read, or a message it sent back.
struct NativeCall {
    enum class Kind { Call, FieldRead, Message };
    int64_t frame = 0;  // Time::frameCount() when it happened (for messages: the delivering frame)
    Kind kind = Kind::Call;
    std::string className;  // for messages: the receiving object's name ("[Halvane]")
    std::string member;
    std::vector<std::string> args;  // NativeArg::Text() of each argument, secrets included
    bool operator==(const NativeCall&) const = default;
};

// The phone's Java bridge: static calls and static field reads on classes by name. Behind it runs an
// in-process simulation of the publisher's native classes, answering from NativeSettings and drawing
// its random answers from its own std::mt19937 (never Engine::Random), so one seed and one input give
// the same calls and answers.
//
// Simulated classes and members (signatures are checked like Java's; a mismatch is a NativeError):
//   com.Halvane.HalvaneJava
//     ShowGoogleCMPPopup()            consent.afterFrames frames later sends GooleCMPCallback(status)
//                                     to "[Halvane]" (never when the status is null)
//     Init(String token, String gameId)  starts a new session: a fresh UUID v4
//     String getSessionId()           the session id; empty before the first Init
//     initializeFB(), showRatePopup(), SendEvent(String name, String envelope, String fps)  record only
//     String getInstallStore()        installStore
//     determineAdvertisingInfo()      starts the look-up
//     field bool CheckIdfa            true from the look-up's frame for advertisingId.lookupFrames
//                                     frames, false otherwise
//     field String IDFA               advertisingId.id
//   com.Halvane.HalvaneActivity
//     int getApplicationStartTimestamp()  the device clock's Unix second at Configure (program start)
//   com.Halvane.CrashPushWrapper
//     WrapperNotifications()          record only
//     String WrapperPushToken()       pushToken
//     CrashReportCustomKey(String key, String value)  kept in CrashKeys()
//     WrapperLevelEnd(long level), WrapperAdRevenue(String adType, double revenue, String network,
//                                                   String unit)  record only
//   java.util.Locale
//     getDefault()                    record only (there are no object handles: the language of the
//     String getLanguage()            default locale is read with a second static call) locale
//
// Every call, read and message is recorded ({frame, class, member, args}) and, at debug level, logged
// on channel "Native" as `class.member(args)` with each argument shown as its NativeArg marks it.
// Results are never logged, so ids the bridge hands out stay out of the log; callers mark secrets
// (NativeArg::Secret) and envelopes (NativeArg::LengthOnly). A call is recorded before it fails.
//
// Main thread only. Works with the default settings and seed 0 until Configure is called.
class NativeBridge {
public:
    static constexpr const char* HalvaneJavaClass = "com.Halvane.HalvaneJava";
    static constexpr const char* HalvaneActivityClass = "com.Halvane.HalvaneActivity";
    static constexpr const char* CrashPushWrapperClass = "com.Halvane.CrashPushWrapper";
    static constexpr const char* LocaleClass = "java.util.Locale";
    // The scene object the native library sends its messages to.
    static constexpr const char* MessageObject = "[Halvane]";

    // Program start: takes the answers and the seed (the app's --seed), clears the record and the
    // simulated state, and notes the device clock's current second as the application start.
    static void Configure(const NativeSettings& settings, uint32_t seed);
    static const NativeSettings& settings();

    // Throw NativeError for an unknown class, member or signature, or a member listed as failing.
    static void CallStatic(const std::string& className, const std::string& method,
                           const std::vector<NativeArg>& args = {});
    static std::string CallStaticString(const std::string& className, const std::string& method,
                                        const std::vector<NativeArg>& args = {});
    static int32_t CallStaticInt(const std::string& className, const std::string& method,
                                 const std::vector<NativeArg>& args = {});
    static bool GetStaticBool(const std::string& className, const std::string& field);
    static std::string GetStaticString(const std::string& className, const std::string& field);

    // True when "Class.member" names a simulated member (the settings validator asks).
    static bool IsSimulatedMember(const std::string& classDotMember);

    static const std::vector<NativeCall>& Calls();
    static void ClearCalls();
    // The simulation's state, for tests.
    static const std::map<std::string, std::string>& CrashKeys();
    static const std::string& SessionId();

    // Default settings, seed 0, empty record.
    static void ResetForTests();
};

}  // namespace Engine
