/*
 * Runs the publisher start-up against a simulated native library and checks what it stores, which
 * native calls it makes and in which frame. Start-up waits for the consent popup, then for the
 * advertising identifier, and after that opens a session and sends its events. Later tests cover
 * focus loss and pause, rounding of the clock and repeatability under one seed. The manager, the
 * preferences and the native call record are static, so a test sets preferences and native answers
 * before it starts the manager.
 */
#include "game/publisher/HalvaneManager.h"

#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/World.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneConfig.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::NativeBridge;
using Engine::NativeCall;
using Engine::PlayerPrefs;
using HalvaneSpace::HalvaneManager;
using PublisherTest::Clock;
using PublisherTest::GameId;
using PublisherTest::Token;

// The calls and field reads of the native library, as member(args), without the messages the stand-in
// sent back and without the other SDKs' calls; event envelopes are shown as <envelope>.
std::vector<std::string> CallsAndReads() {
    std::vector<std::string> out;
    for (const NativeCall& call : NativeBridge::Calls()) {
        if (call.kind == NativeCall::Kind::Message) continue;
        // rfind at position 0 tests for a prefix, so classes under "com.Halvane." pass, and the
        // locale class is let through by exact name.
        if (call.className.rfind("com.Halvane.", 0) != 0 && call.className != NativeBridge::LocaleClass) continue;
        std::string text = call.member + "(";
        // Arguments are joined with a comma and a space, so two arguments a and b give "Init(a,
        // b)". An empty last argument stays visible as ", )", as in
        // "CrashReportCustomKey(app_init, )".
        for (size_t i = 0; i < call.args.size(); ++i)
            text += (i ? ", " : "") + (call.member == "SendEvent" && i == 1 ? std::string("<envelope>") : call.args[i]);
        out.push_back(text + ")");
    }
    return out;
}

// Gives the frame of the first call with this member name, whatever its class, or -1 if there was
// none. Later calls of the same name are not seen, so use it for members called once or for the
// start of a series.
int64_t FrameOf(const std::string& member) {
    for (const NativeCall& call : NativeBridge::Calls())
        if (call.member == member) return call.frame;
    return -1;
}

// The comparison adds 1 for a match and 0 otherwise. It needs the whole name, so counting "Init"
// does not pick up other members that merely contain it.
int CountOf(const std::string& member) {
    int n = 0;
    for (const NativeCall& call : NativeBridge::Calls()) n += call.member == member;
    return n;
}

class HalvaneStartUp : public PublisherTest::PublisherFixture {};

TEST_F(HalvaneStartUp, AFreshInstallationCountsItsFirstStartStoresItsIdentityAndCallsTheNativeLibraryInOrder) {
    // Read before start-up begins, so the frames checked below can be stated as distances from it.
    const int64_t initFrame = Engine::Time::frameCount();
    const int64_t raisedAt = StartAndWait();

    EXPECT_EQ(PlayerPrefs::GetInt("halvane_game_start_count"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("halvane_init_install_time"), static_cast<int>(Clock));
    const std::string platformId = Engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(PlayerPrefs::GetString("halvane_deviceId"), platformId);
    EXPECT_EQ(HalvaneManager::deviceId, platformId);
    EXPECT_EQ(PlayerPrefs::GetString("halvane_init_app_version"), "0.1.0");
    EXPECT_EQ(HalvaneManager::appVersion, "0.1.0");
    // The file is compared as exact text, so the order of the members, the empty strings and the
    // form "0.0" are part of what is checked. A new member in the saved settings changes this
    // expectation.
    EXPECT_EQ(ReadFile("HalvaneSettings.json"),
              "{\"deviceId\":\"" + platformId +
                  "\",\"source\":\"\",\"campaign\":\"\",\"creative\":\"\",\"tracker\":\"\","
                  "\"externalDeviceId\":\"\",\"sourceAppId\":\"\",\"offlineTime\":0.0,\"level\":0,\"stage\":0,"
                  "\"trackingPopupShown\":false,\"registeredSKAD\":false,\"noads\":false}");

    // The order is part of the contract: notifications come first, the advertising look-up follows
    // the consent popup, Init precedes getSessionId, and the events come after the session exists.
    // CheckIdfa appears three times because it is polled once a frame until the identifier can be
    // read.
    EXPECT_EQ(CallsAndReads(), (std::vector<std::string>{
                                   "WrapperNotifications()",
                                   "getInstallStore()",
                                   "ShowGoogleCMPPopup()",
                                   "determineAdvertisingInfo()",
                                   "CheckIdfa()",
                                   "CheckIdfa()",
                                   "CheckIdfa()",
                                   "IDFA()",
                                   "CrashReportCustomKey(app_init, )",
                                   "CrashReportCustomKey(remote_config_init, )",
                                   "Init(" + Token + ", " + GameId + ")",
                                   "getSessionId()",
                                   "CrashReportCustomKey(adjust_init, )",
                                   "CrashReportCustomKey(app_start, )",
                                   "SendEvent(app_start, <envelope>, )",
                                   "SendEvent(app_store, <envelope>, )",
                                   "WrapperPushToken()",
                                   "SendEvent(fcm_token, <envelope>, )",
                                   "SendEvent(ads_timing_config, <envelope>, )",
                               }));
    // Consent comes two frames after the popup; the look-up then runs three frames; the rest of
    // start-up follows in the frame the identifier is read.
    EXPECT_EQ(FrameOf("determineAdvertisingInfo"), initFrame + 2);
    // Two frames for consent plus three for the look-up make five.
    EXPECT_EQ(FrameOf("IDFA"), initFrame + 5);
    EXPECT_EQ(raisedAt, initFrame + 5);
    EXPECT_EQ(HalvaneManager::deviceIDFA, Engine::NativeSettings{}.advertisingId.id);
    EXPECT_EQ(HalvaneManager::sessionId, NativeBridge::SessionId());
    EXPECT_FALSE(HalvaneManager::sessionId.empty());
    EXPECT_EQ(HalvaneManager::installStore, "direct");
    EXPECT_TRUE(Halvane::initialized());
    EXPECT_EQ(Halvane::info().deviceId(), platformId);
    EXPECT_EQ(Halvane::info().gameId(), GameId);
}

TEST_F(HalvaneStartUp, TheLogShowsTheNativeCallsWithoutTheTokenOrTheIds) {
    // The level is lowered to Debug before the start so that the native calls reach the log.
    Engine::Log::SetLevel(Engine::LogLevel::Debug);
    StartAndWait();

    // This must hold first: if no call had been logged, the search for secrets below would succeed
    // without proving anything. The token appears as its length alone.
    ASSERT_TRUE(h.log->Contains("com.Halvane.HalvaneJava.Init(<secret, 36 chars>, \"" + GameId + "\")"));
    for (const std::string& secret : {Token, HalvaneManager::deviceId, HalvaneManager::deviceIDFA}) {
        for (const auto& entry : h.log->entries) EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
}

TEST_F(HalvaneStartUp, LegacyInstallKeysAreMovedAndDeletedAndTheMovedTimeIsKept) {
    PlayerPrefs::SetString("first_game_install_version", "0.0.9");
    // The old time differs from the test clock, so finding 1600000000 afterwards shows that it was
    // moved and not replaced by the current time.
    PlayerPrefs::SetInt("first_game_install_time", 1600000000);
    StartAndWait();

    EXPECT_FALSE(PlayerPrefs::HasKey("first_game_install_version"));
    EXPECT_FALSE(PlayerPrefs::HasKey("first_game_install_time"));
    EXPECT_EQ(PlayerPrefs::GetString("halvane_init_app_version"), "0.0.9");
    EXPECT_EQ(PlayerPrefs::GetInt("halvane_init_install_time"), 1600000000);
    EXPECT_EQ(HalvaneManager::firstGameInstallTime, 1600000000);
}

TEST_F(HalvaneStartUp, AConsentStatusInLowerCaseNeverEndsTheWait) {
    Engine::NativeSettings settings;
    settings.consent.status = "done";
    Answer(settings);
    HalvaneManager::Init();
    // A normal start needs five frames, so 600 leave ample room to show that "done" is stored as
    // received but not accepted as the end of the consent step. The look-up behind it is never
    // begun.
    h.Step(600);

    EXPECT_EQ(HalvaneManager::googleCMPPopupStatus, "done");
    EXPECT_FALSE(HalvaneManager::initialized);
    EXPECT_EQ(CountOf("determineAdvertisingInfo"), 0);
}

TEST_F(HalvaneStartUp, AFailingLookUpFlagIsLoggedAndTheIdentifierIsReadAtOnce) {
    Engine::NativeSettings settings;
    settings.failing = {"com.Halvane.HalvaneJava.CheckIdfa"};
    Answer(settings);
    // With a working flag CheckIdfa is called three times over three frames. When it fails there
    // is one call, and the identifier is read and start-up completed in that same frame.
    const int64_t raisedAt = StartAndWait();

    EXPECT_EQ(CountOf("CheckIdfa"), 1);
    EXPECT_EQ(FrameOf("IDFA"), FrameOf("CheckIdfa"));
    EXPECT_EQ(raisedAt, FrameOf("CheckIdfa"));
    EXPECT_TRUE(h.log->Contains("com.Halvane.HalvaneJava.CheckIdfa failed"));
    EXPECT_EQ(HalvaneManager::deviceIDFA, settings.advertisingId.id);
}

TEST_F(HalvaneStartUp, AFailingIdentifierReadGivesTheAllZeroIdentifier) {
    Engine::NativeSettings settings;
    settings.failing = {"com.Halvane.HalvaneJava.IDFA"};
    Answer(settings);
    // The failed read must not stall the start: a frame number of zero or more has to come back
    // before the fallback identifier is checked.
    ASSERT_GE(StartAndWait(), 0);

    EXPECT_EQ(HalvaneManager::deviceIDFA, "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(h.log->Contains("com.Halvane.HalvaneJava.IDFA failed"));
}

TEST_F(HalvaneStartUp, ASecondInitMakesNoSecondObjectAndCountsNoSecondStart) {
    // Set before the start, so the value has to travel from the preferences into the manager and
    // on to the Halvane facade.
    PlayerPrefs::SetInt("halvane_noads", 1);
    StartAndWait();
    HalvaneManager::Init();
    h.Step();

    EXPECT_EQ(PlayerPrefs::GetInt("halvane_game_start_count"), 1);
    EXPECT_EQ(h.world.FindObjectsOfType<HalvaneManager>().size(), 1u);
    EXPECT_TRUE(HalvaneManager::noAds);
    EXPECT_TRUE(Halvane::noAds());
}

TEST_F(HalvaneStartUp, TheHalvaneObjectSurvivesASceneReplacement) {
    StartAndWait();
    h.world.DestroySceneObjects();
    h.Step();

    Engine::GameObject* object = h.world.FindGameObject("[Halvane]");
    ASSERT_NE(object, nullptr);
    // Finding an object of the right name is not enough; its component must be the very one the
    // static instance refers to.
    EXPECT_EQ(object->GetComponent<HalvaneManager>(), HalvaneManager::instance.Get());
}

TEST_F(HalvaneStartUp, TheComponentCountsFramesForThePing) {
    StartAndWait();
    const int32_t before = HalvaneManager::framesCountFPS;
    h.Step(10);
    EXPECT_EQ(HalvaneManager::framesCountFPS, before + 10);
}

TEST_F(HalvaneStartUp, TheProcessStartHookLogsAFailingStartAsAnExceptionInsteadOfThrowing) {
    Engine::NativeSettings settings;
    // WrapperNotifications is the first native call of start-up, so its failure stops the start at
    // the beginning. The hook must turn it into one logged exception and leave the manager
    // uninitialized.
    settings.failing = {"com.Halvane.CrashPushWrapper.WrapperNotifications"};
    Answer(settings);

    EXPECT_NO_THROW(HalvaneSpace::HalvaneConfig::init());

    ASSERT_EQ(h.log->Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(h.log->Contains("WrapperNotifications"));
    EXPECT_FALSE(HalvaneManager::initialized);
}

struct Absence {
    const char* name;
    int seconds;
    bool restarts;
};

class FocusAbsence : public PublisherTest::PublisherFixture, public ::testing::WithParamInterface<Absence> {};

TEST_P(FocusAbsence, OnlyAnAbsenceOf120SecondsOrMoreStartsANewSession) {
    StartAndWait();
    const std::string firstSession = HalvaneManager::sessionId;
    const int initCalls = CountOf("Init");
    // Focus is lost at Clock + 1000 and regained the given number of seconds later. At 119 the
    // session continues; at exactly 120 Init is called once more and the session id changes.
    Engine::Time::SetDeviceClockUnix(Clock + 1000);
    h.world.SendApplicationFocus(false);
    Engine::Time::SetDeviceClockUnix(Clock + 1000 + GetParam().seconds);
    h.world.SendApplicationFocus(true);

    EXPECT_EQ(HalvaneManager::timePause, static_cast<int32_t>(Clock + 1000));
    EXPECT_EQ(CountOf("Init"), initCalls + (GetParam().restarts ? 1 : 0));
    EXPECT_EQ(HalvaneManager::sessionId != firstSession, GetParam().restarts);
    // With or without a restart, the manager's session id has to match the native library's
    // current one.
    EXPECT_EQ(HalvaneManager::sessionId, NativeBridge::SessionId());
}

INSTANTIATE_TEST_SUITE_P(Seconds, FocusAbsence,
                         ::testing::Values(Absence{"Gone119", 119, false}, Absence{"Gone120", 120, true},
                                           Absence{"Gone600", 600, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HalvaneStartUp, APauseNotesTheTimeAndFlushesTheStoreButResumingSendsNothing) {
    StartAndWait();
    const int initCalls = CountOf("Init");
    // This leaves an unsaved change in the store, without which the flush on pause could not be
    // observed.
    PlayerPrefs::SetInt("probe", 1);
    Engine::Time::SetDeviceClockUnix(Clock + 50);
    h.world.SendApplicationPause(true);
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    EXPECT_EQ(HalvaneManager::timePause, static_cast<int32_t>(Clock + 50));
    // The gap is 450 seconds, well over the 120 that restart a session on regained focus. Init is
    // still not called, so the restart belongs to the focus event and not to resuming.
    Engine::Time::SetDeviceClockUnix(Clock + 500);
    h.world.SendApplicationPause(false);
    EXPECT_EQ(CountOf("Init"), initCalls);
}

struct Stamp {
    const char* name;
    double clock;
    int32_t seconds;
};

class Timestamp : public PublisherTest::PublisherFixture, public ::testing::WithParamInterface<Stamp> {};

TEST_P(Timestamp, RoundsHalvesToEvenWithinThirtyTwoBits) {
    Engine::Time::SetDeviceClockUnix(GetParam().clock);
    EXPECT_EQ(HalvaneManager::CurrentTimestampInSeconds(), GetParam().seconds);
}

// Both halves go to the even neighbour: 1767000000.5 down to 1767000000 and 1767000001.5 up to
// 1767000002. A clock of 3.0e9 does not fit in 32 signed bits and is held at 2147483647 instead of
// wrapping round.
INSTANTIATE_TEST_SUITE_P(Clock, Timestamp,
                         ::testing::Values(Stamp{"HalfDown", 1767000000.5, 1767000000},
                                           Stamp{"HalfUp", 1767000001.5, 1767000002},
                                           Stamp{"Above", 1767000000.6, 1767000001},
                                           Stamp{"PastTheRange", 3.0e9, 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HalvaneStartUp, TwoRunsWithOneSeedRecordTheSameCallsAndSessions) {
    // Puts the manager, preferences, files and native library back to a fresh state with seed 7,
    // starts once, and returns the recorded calls with the session id.
    auto run = [this] {
        ResetStatics();
        PlayerPrefs::ResetForTests();
        for (const auto& file : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove(file.path());
        Engine::Application::SetPersistentDataPath(dataDir.string());
        NativeBridge::Configure(native, 7);
        HalvaneSpace::HalvaneConfig::Configure(PublisherTest::Settings());
        StartAndWait();
        std::vector<NativeCall> calls = NativeBridge::Calls();
        // The second run begins at a later frame than the first. Subtracting the frame of the
        // first call makes the two records comparable; it relies on at least one call having been
        // made.
        const int64_t start = calls.front().frame;
        for (NativeCall& call : calls) {
            call.frame -= start;
            // The platform's device id is drawn anew for each run; the rest of an envelope must repeat.
            if (call.member == "SendEvent") {
                auto envelope = nlohmann::ordered_json::parse(call.args[1]);
                envelope.erase("device_id");
                call.args[1] = envelope.dump();
            }
        }
        return std::make_pair(calls, HalvaneManager::sessionId);
    };
    auto first = run();
    h.world.DestroySceneObjects();
    // Objects that outlive a scene change are destroyed here as well. The loop walks a copy of the
    // root list, so destroying a root cannot disturb the iteration, and the following frame lets
    // the removal finish before the second run.
    for (Engine::GameObject* root : std::vector<Engine::GameObject*>(h.world.roots())) h.world.Destroy(root);
    h.Step();
    auto second = run();

    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // Two empty session ids would also be equal, so this makes the comparison above meaningful.
    EXPECT_FALSE(first.second.empty());
}

}  // namespace
