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

// A Java object the bridge handed out: its class and a handle. An empty one is Java's null.
struct NativeObject {
    std::string className;
    int32_t handle = 0;
    explicit operator bool() const { return handle != 0; }
    bool operator==(const NativeObject&) const = default;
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
//     initializeFB(), showRatePopup()  record only
//     SendEvent(String name, String envelope, String fps)  recorded; with an event log set, also
//                                     appended to it as one JSON line (see SetEventLog)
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
//     getDefault()                    record only (the language of the default locale is read with
//     String getLanguage()            a second static call) locale
//   android.view.HapticFeedbackConstants
//     field int KEYBOARD_TAP 3, VIRTUAL_KEY 1, FLAG_IGNORE_GLOBAL_SETTING 2
//   com.bonehold.engine.Player
//     field Object currentActivity    the game's activity (com.bonehold.engine.PlayerActivity)
//   com.bonehold.engine.PlayerActivity (instance)
//     field Object playerView         the game's view (android.view.View)
//   android.view.View (instance)
//     boolean performHapticFeedback(int pattern, int flags)  true
//
// Instance members are recorded under the object's class, like static ones; a null object is a
// NativeError (recorded first).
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
    static constexpr const char* HapticConstantsClass = "android.view.HapticFeedbackConstants";
    static constexpr const char* PlayerClass = "com.bonehold.engine.Player";
    static constexpr const char* PlayerActivityClass = "com.bonehold.engine.PlayerActivity";
    static constexpr const char* ViewClass = "android.view.View";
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
    static int32_t GetStaticInt(const std::string& className, const std::string& field);
    static NativeObject GetStaticObject(const std::string& className, const std::string& field);
    static NativeObject GetObjectField(const NativeObject& object, const std::string& field);
    static bool CallBool(const NativeObject& object, const std::string& method,
                         const std::vector<NativeArg>& args = {});

    // True when "Class.member" names a simulated member (the settings validator asks).
    static bool IsSimulatedMember(const std::string& classDotMember);

    // --record-events: each "SendEvent" is appended to this file as one line
    // {"frame":N,"realtime":s,"name":...,"envelope":{...as received...},"fps":...}, flushed per line.
    // Empty (the default) writes nothing. An envelope that is not JSON is written as a string.
    static void SetEventLog(const std::string& path);

    // The other SDK stand-ins (ad mediation, header bidding, ad quality, attribution) record their calls
    // here too, as {frame, sdk, member, args}, and draw from the same seeded generator.
    static void RecordSdkCall(const std::string& sdk, const std::string& member, const std::vector<NativeArg>& args);
    static uint32_t Draw();

    static const std::vector<NativeCall>& Calls();
    static void ClearCalls();
    // The simulation's state, for tests.
    static const std::map<std::string, std::string>& CrashKeys();
    static const std::string& SessionId();

    // Default settings, seed 0, empty record.
    static void ResetForTests();
};

}  // namespace Engine
