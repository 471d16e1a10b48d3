/*
 * These tests send analytics events and compare what reached the native bridge, read back through
 * SentEvents, with the expected names, envelopes and frames. Some call FakeInitialized, which
 * fills the manager's static fields and skips the start-up; others run the real start-up with
 * StartAndWait and step frames from there. Static settings, PlayerPrefs and the bridge's record of
 * calls are shared by the code and the checks. A test that compares the whole list of sent events
 * after a start-up therefore clears the record first.
 */
#include "engine/platform/Application.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/publisher/AnalyticEvents.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvanePlatformManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Engine::NativeBridge;
using Engine::PlayerPrefs;
using HalvaneSpace::HalvaneManager;
using HalvaneSpace::HalvanePlatformManager;
using HalvaneSpace::HalvaneRemoteConfig;
using PublisherTest::SentEvents;
using PublisherTest::SentNamed;
using PublisherTest::SentNames;

// Counts the commas and adds one, so "[60,59,60]" gives 3. The empty list is handled first,
// because without a comma it would count as one sample.
size_t SampleCount(const std::string& fps) {
    if (fps == "[]") return 0;
    size_t n = 1;
    for (char c : fps) n += c == ',';
    return n;
}

class Analytics : public PublisherTest::PublisherFixture {
protected:
    // Initialized without the start-up, with a known identity.
    void FakeInitialized() {
        // The flag alone decides whether events are sent or lost, so it must be up before a test
        // sends anything. Campaign, creative, tracker, external device id and the other identity
        // fields not listed here stay as the fixture left them, and the envelope test expects
        // those as empty texts.
        HalvaneManager::initialized = true;
        HalvaneManager::appVersion = "1.2.3";
        HalvaneManager::device = "Bone Phone";
        HalvaneManager::deviceId = "dev-1";
        HalvaneManager::deviceOS = "Android OS 14";
        HalvaneManager::source = "organic";
        HalvaneManager::firstGameInstallAppVersion = "1.0.0";
        HalvaneManager::firstGameInstallTime = 1700000000;
        HalvaneManager::installStore = "direct";
    }
};

TEST_F(Analytics, TheEnvelopeCarriesItsTwentyFourMembersInOrderWithEmptyTextsForAbsentIdentity) {
    FakeInitialized();
    // Level, stage and play time are not arguments of this send form; the envelope takes them from
    // these stored values.
    PlayerPrefs::SetInt("halvane_level", 4);
    PlayerPrefs::SetInt("halvane_stage", 2);
    PlayerPrefs::SetInt("halvane_play_time", 321);
    // The revenue of -1.0 must arrive as 0.0 in the envelope below, so a negative amount is not
    // passed on.
    HalvaneManager::SendAdEvent("int_paid", "int_gathering", "BoneNet", "bn-7", -1.0, "ctx", false);

    const auto events = SentEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "int_paid");
    EXPECT_EQ(events[0].fps, "");
    // The envelope is compared as text, not as parsed JSON, so the order of members, the missing
    // blanks and the spelling of 0.0 and false all count.
    EXPECT_EQ(events[0].envelopeText,
              "{\"level\":4,\"stage\":2,\"context\":\"ctx\",\"app_ver\":\"1.2.3\",\"device\":\"Bone Phone\","
              "\"device_id\":\"dev-1\",\"device_idfa\":\"\",\"device_os\":\"Android OS 14\",\"source\":\"organic\","
              "\"campaign\":\"\",\"creative\":\"\",\"tracker\":\"\",\"external_device_id\":\"\",\"source_app_id\":\"\","
              "\"placement\":\"int_gathering\",\"ad_network\":\"BoneNet\",\"network_placement_id\":\"bn-7\","
              "\"init_app_ver\":\"1.0.0\",\"init_ts\":1700000000,\"bundle_id\":\"" +
                  Engine::Application::identifier() +
                  "\",\"play_time\":321,\"revenue\":0.0,\"install_store\":\"direct\",\"batch_mode\":false}");
}

TEST_F(Analytics, ASendFormFillsLevelStageRevenueAndBatchModeAsItsRowSays) {
    FakeInitialized();
    // The stored level shows which forms fall back on it: "a" names no level and carries 6, while
    // "b" passes 9 and must not be overridden by the store.
    PlayerPrefs::SetInt("halvane_level", 6);
    HalvaneManager::SendEvent("a", "x");
    HalvaneManager::SendEvent("b", 9, 8, "y");
    HalvaneManager::SendFPSEvent("c", 1, 2, "[60]");
    HalvaneManager::SendAdEvent("d", "rew_add_time", "ctx", false);
    HalvaneManager::SendAdEvent("e", "p", "Net", "np", 0.25, "", true);

    const auto events = SentEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].envelope["level"], 6);
    // The short form has no batch argument and sends true, unlike the ad forms, which pass the
    // flag through.
    EXPECT_EQ(events[0].envelope["batch_mode"], true);
    EXPECT_EQ(events[1].envelope["level"], 9);
    EXPECT_EQ(events[1].envelope["stage"], 8);
    EXPECT_EQ(events[2].fps, "[60]");
    EXPECT_EQ(events[2].context(), "");
    EXPECT_EQ(events[3].envelope["placement"], "rew_add_time");
    // The ad form without a network still sends the member, as an empty text.
    EXPECT_EQ(events[3].envelope["ad_network"], "");
    EXPECT_EQ(events[3].envelope["batch_mode"], false);
    EXPECT_EQ(events[4].envelope["revenue"], 0.25);
    EXPECT_EQ(events[4].envelope["network_placement_id"], "np");
}

TEST_F(Analytics, EventsBeforeInitializedAreLostButAQueuedOneArrivesAfterAppStart) {
    HalvaneManager::Init();
    // Init alone does not raise the initialized flag, so a plain send at this point is lost, while
    // SendEventAfterInit holds its event back until the flag is up.
    HalvaneManager::SendEvent("early", "");
    HalvaneManager::SendEventAfterInit("queued", "later");
    ASSERT_GE(StartAndWait(), 0);
    // One more frame after the flag rises, by which the queued event must have gone out.
    h.Step();

    const auto names = SentNames();
    EXPECT_EQ(PublisherTest::IndexOf(names, "early"), -1);
    const int queued = PublisherTest::IndexOf(names, "queued");
    // The index is asserted before SentNamed("queued")[0] is read below, which would otherwise
    // index an empty list.
    ASSERT_GE(queued, 0);
    EXPECT_GT(queued, PublisherTest::IndexOf(names, "app_start"));
    EXPECT_EQ(SentNamed("queued")[0].context(), "later");
}

TEST_F(Analytics, AnEmptyNameIsDropped) {
    FakeInitialized();
    HalvaneManager::SendEvent("", "x");
    EXPECT_TRUE(SentEvents().empty());
    EXPECT_TRUE(HalvanePlatformManager::IsEmptyEventName(""));
    EXPECT_FALSE(HalvanePlatformManager::IsEmptyEventName("a"));
}

TEST_F(Analytics, WithCustomEventsOffTheFacadeSendsNothingButLevelStartStillArrives) {
    ASSERT_GE(StartAndWait(), 0);
    // Removes the start-up's events from the record, so that the list of names below can be
    // compared as a whole.
    NativeBridge::ClearCalls();
    HalvaneRemoteConfig::gameInternalSettings.events_disable_custom = true;
    // Both facade forms, with and without level and stage, obey the custom switch; level_start is
    // not a custom event and passes.
    Halvane::SendEvent("custom", "x");
    Halvane::SendEvent("custom", 1, 1, "x");
    Halvane::LevelStart(2, "");

    EXPECT_EQ(SentNames(), std::vector<std::string>{"level_start"});
}

TEST_F(Analytics, WithAllEventsOffNothingAtAllIsSent) {
    ASSERT_GE(StartAndWait(), 0);
    NativeBridge::ClearCalls();
    HalvaneRemoteConfig::gameInternalSettings.events_disable_all = true;
    Halvane::SendEvent("custom", "x");
    Halvane::LevelStart(2, "");
    HalvaneManager::SendEventAfterInit("queued", "");
    // The wait is longer than the twenty seconds between pings, so a ping falls due in it and must
    // be held back too, along with the queued event.
    h.StepSeconds(25.0f);

    EXPECT_TRUE(SentEvents().empty());
}

// One case of the length limit: name becomes the test's suffix, context is what is handed to
// SendEvent and sent is what must arrive in the envelope.
struct Cap {
    const char* name;
    std::string context;
    std::string sent;
};

class ContextCap : public Analytics, public ::testing::WithParamInterface<Cap> {};

TEST_P(ContextCap, LongContextsAreCutToTenThousandCharactersWithTheNotice) {
    FakeInitialized();
    HalvaneManager::SendEvent("long", GetParam().context);
    ASSERT_EQ(SentEvents().size(), 1u);
    EXPECT_EQ(SentEvents()[0].context(), GetParam().sent);
}

// The notice is added after the 10000 kept characters and not counted in them, so a cut context is
// 10041 characters long.
const std::string Notice = " [Max context length 10000 chars reached]";
// 9999 ASCII characters and one two-byte character: 10000 characters, 10001 bytes.
const std::string WideEnd = std::string(9999, 'a') + "\xC3\xA9";

// The limit counts characters, not bytes. WideEnd has 10001 bytes but 10000 characters and passes
// whole; with "b" added it has 10001 characters, and the cut falls after the two-byte character. A
// cut at byte 10000 would split it and leave invalid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ContextCap,
    ::testing::Values(Cap{"Exactly10000", std::string(10000, 'x'), std::string(10000, 'x')},
                      Cap{"Chars10001", std::string(10001, 'x'), std::string(10000, 'x') + Notice},
                      Cap{"MultiByteCharactersCountOnce", WideEnd, WideEnd},
                      Cap{"NoCharacterIsCutInTwo", WideEnd + "b", WideEnd + Notice},
                      Cap{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Analytics, AFreshStartSendsItsFourStartEventsInOrderInTheFrameInitializedRises) {
    // StartAndWait gives the frame in which the services came up, or a negative number if they did
    // not, so it can be compared with the frame stored in each event.
    const int64_t raisedAt = StartAndWait();
    ASSERT_GE(raisedAt, 0);

    const auto events = SentEvents();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].name, "app_start");
    EXPECT_EQ(events[1].name, "app_store");
    EXPECT_EQ(events[2].name, "fcm_token");
    EXPECT_EQ(events[3].name, "ads_timing_config");
    for (const auto& e : events) EXPECT_EQ(e.frame, raisedAt) << e.name;
    // The stopwatch is read here after the start-up, so the texts agree only if it still shows the
    // milliseconds it had when app_start was sent.
    EXPECT_EQ(events[0].context(),
              "27-01-2025; Load time: " + std::to_string(HalvaneManager::stopwatch.ElapsedMilliseconds()) + "ms");
    EXPECT_EQ(events[1].context(), "direct");
    EXPECT_EQ(events[2].context(), "");
    EXPECT_EQ(events[3].context(), "default");
}

TEST_F(Analytics, TheHeadlessLoadTimeIsFrameTimeAndRepeatsExactly) {
    const double startedAt = Engine::Time::realtimeSinceStartupAsDouble();
    ASSERT_GE(StartAndWait(), 0);
    // The stopwatch reads the frame clock, not the wall: the frames start-up took, to the millisecond.
    const double seconds = Engine::Time::realtimeSinceStartupAsDouble() - startedAt;
    // Parts of a millisecond are dropped, not rounded: 2.3458 seconds is expected as 2345ms.
    EXPECT_EQ(SentEvents()[0].context(),
              "27-01-2025; Load time: " + std::to_string(static_cast<int64_t>(std::floor(seconds * 1000.0))) + "ms");
}

TEST_F(Analytics, PingsCarryNineteenThenTwentySamplesWithLevelZeroOutsideALevel) {
    ASSERT_GE(StartAndWait(), 0);
    // Pings fall due every twenty seconds, so 61 seconds hold those at 20, 40 and 60 and leave a
    // second to spare.
    h.StepSeconds(61.0f);

    const auto pings = SentNamed("ping");
    ASSERT_EQ(pings.size(), 3u);
    // A sample is taken each second, and the one of the tick that closes a ping goes to the next.
    // The first ping therefore holds ticks 1 to 19, and the second holds ticks 20 to 39, which
    // makes twenty.
    EXPECT_EQ(SampleCount(pings[0].fps), 19u);
    EXPECT_EQ(SampleCount(pings[1].fps), 20u);
    EXPECT_EQ(SampleCount(pings[2].fps), 20u);
    for (const auto& ping : pings) {
        EXPECT_EQ(ping.envelope["level"], 0);
        EXPECT_EQ(ping.envelope["stage"], 0);
        EXPECT_EQ(ping.context(), "");
        EXPECT_EQ(ping.fps.front(), '[');
        EXPECT_EQ(ping.fps.back(), ']');
    }
}

TEST_F(Analytics, ALevelStartClosesThePingAtTheNextTickAndLaterPingsCarryTheStoredLevel) {
    ASSERT_GE(StartAndWait(), 0);
    while (SentNamed("ping").empty()) h.Step();
    // Four more ticks, then the level starts half a second before the fifth.
    h.StepSeconds(4.5f);
    // The level start does not send the ping itself; it makes the next tick send it, half a second
    // later.
    Halvane::LevelStart(3, "");
    h.StepSeconds(1.0f);

    auto pings = SentNamed("ping");
    ASSERT_EQ(pings.size(), 2u);
    // The samples were taken before the level began, so the ping that closes them still says level
    // 0, although level 3 is already stored.
    EXPECT_EQ(pings[1].envelope["level"], 0);
    EXPECT_EQ(SampleCount(pings[1].fps), 5u);  // the sample of the closing ping's own tick and four more

    h.StepSeconds(20.0f);
    pings = SentNamed("ping");
    ASSERT_EQ(pings.size(), 3u);
    EXPECT_EQ(pings[2].envelope["level"], 3);
    // Nineteen as in the first ping after the start-up, because the count begins anew after a ping
    // closed by a level start.
    EXPECT_EQ(SampleCount(pings[2].fps), 19u);
}

TEST_F(Analytics, PlayTimeGrowsByOneEachRealSecondFromTheStoredValue) {
    PlayerPrefs::SetInt("halvane_play_time", 100);
    ASSERT_GE(StartAndWait(), 0);
    while (SentNamed("ping").empty()) h.Step();

    // The first ping comes at the twentieth tick, and each tick adds one: 100 + 20 = 120. The
    // ping's envelope must already include that tick.
    EXPECT_EQ(PlayerPrefs::GetInt("halvane_play_time"), 120);
    EXPECT_EQ(SentNamed("ping")[0].envelope["play_time"], 120);
    // The play time must be saved by now and not only set, or a killed game would lose it.
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
}

TEST_F(Analytics, LevelStartKeepsTheLevelAndMarksItStarted) {
    ASSERT_GE(StartAndWait(), 0);
    // One call has several effects checked here: the event, the crash key, the stored level, the
    // settings file and the started flag.
    AnalyticEvents::LevelStart(3);

    const auto sent = SentNamed("level_start");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].envelope["level"], 3);
    // The stage is 0 because this call names none and the test has stored none.
    EXPECT_EQ(sent[0].envelope["stage"], 0);
    EXPECT_EQ(NativeBridge::CrashKeys().at("level_start"), "3");
    EXPECT_EQ(PlayerPrefs::GetInt("halvane_level"), 3);
    EXPECT_NE(ReadFile("HalvaneSettings.json").find("\"level\":3"), std::string::npos);
    EXPECT_TRUE(HalvaneManager::_level_started);

    // Failing the level takes the started flag down again, just as completing it does in the next
    // test.
    AnalyticEvents::LevelFail(3);
    EXPECT_FALSE(HalvaneManager::_level_started);
    EXPECT_EQ(SentNamed("level_fail").size(), 1u);
}

TEST_F(Analytics, ACompletedLevelTracksTheFirstLevelEndTokenOnlyAndReportsTheWrapperLevel) {
    ASSERT_GE(StartAndWait(), 0);
    // Level 3 has two tokens and only the first may be tracked; the token of level 2 must be
    // passed over.
    HalvaneRemoteConfig::parsedEndTokens = {{2, "tok2"}, {3, "first3"}, {3, "second3"}};
    // The wrapper is told of a level end only when the completed level equals this number, so 3
    // matches here and level 4 in the next test does not.
    HalvaneRemoteConfig::gameSettings.firebase_level_end = 3;
    NativeBridge::ClearCalls();
    Halvane::LevelStart(3, "");
    AnalyticEvents::LevelComplete(3);

    EXPECT_EQ(SentNamed("level_complete").size(), 1u);
    EXPECT_FALSE(HalvaneManager::_level_started);
    const auto& tracked = Engine::AttributionSdk::trackedEvents();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].token, "first3");
    EXPECT_EQ(tracked[0].partnerParameters,
              (std::vector<std::pair<std::string, std::string>>{{"level", "3"}}));
    int wrapperLevelEnds = 0;
    // Only calls whose single argument is "3" are counted, so a call with another level would
    // leave the count at 0.
    for (const auto& call : NativeBridge::Calls())
        if (call.member == "WrapperLevelEnd") wrapperLevelEnds += call.args == std::vector<std::string>{"3"};
    EXPECT_EQ(wrapperLevelEnds, 1);
}

TEST_F(Analytics, AnEmptyFirstTokenTracksNothingAndAnotherLevelReachesNoWrapper) {
    ASSERT_GE(StartAndWait(), 0);
    // The first entry for the level decides even when its token is empty; the search does not go
    // on to "late".
    HalvaneRemoteConfig::parsedEndTokens = {{4, ""}, {4, "late"}};
    HalvaneRemoteConfig::gameSettings.firebase_level_end = 3;
    NativeBridge::ClearCalls();
    Halvane::LevelComplete(4, "");

    EXPECT_TRUE(Engine::AttributionSdk::trackedEvents().empty());
    for (const auto& call : NativeBridge::Calls()) EXPECT_NE(call.member, "WrapperLevelEnd");
}

TEST_F(Analytics, EconomyProgressionAndPromoContextsAreEscapedJsonInTheirLayouts) {
    FakeInitialized();
    Halvane::SoftIncome(5, 10, "a\"b");
    // A negative amount goes out unchanged, and the line break in the place must become a
    // backslash and an n, since JSON forbids a raw one inside a text.
    Halvane::HardOutcome(-1, 0, "back\\slash\n");
    Halvane::ProgressionStart("w", "s\"", 2);
    Halvane::ProgressionCompleted("w", "s", 2, 30);
    Halvane::SendEventPromoShow("Other \"App\"", "menu");

    const auto events = SentEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].name, "soft_income");
    // The expected contexts are raw literals, so each backslash in them is a character that was
    // really sent.
    EXPECT_EQ(events[0].context(), R"({"amount":5,"total":10,"place":"a\"b"})");
    EXPECT_EQ(events[1].context(), R"({"amount":-1,"total":0,"place":"back\\slash\n"})");
    EXPECT_EQ(events[2].context(), R"({"world":"w","stage":"s\"","seq":2})");
    EXPECT_EQ(events[3].name, "progression_completed");
    EXPECT_EQ(events[3].context(), R"({"world":"w","stage":"s","seq":2,"duration":30})");
    EXPECT_EQ(events[4].context(), R"({"promo_target_app_name":"Other \"App\""})");
    // The promo's place travels in the envelope's placement member, not in the context.
    EXPECT_EQ(events[4].envelope["placement"], "menu");
}

TEST_F(Analytics, TheGameStartEventIsSentOnceWithItsBlanks) {
    FakeInitialized();
    HalvaneManager::gameStartCount = 1;
    // The load time is the device clock less the fixture's start value, here 12 seconds.
    Engine::Time::SetDeviceClockUnix(PublisherTest::Clock + 12);
    Halvane::LogGameLoadTime();
    Halvane::LogGameLoadTime();

    const auto sent = SentNamed("game_start");
    ASSERT_EQ(sent.size(), 1u);
    // Both numbers are sent as texts, with a blank after each colon and none after the comma.
    // Reading the context as JSON would hide a change in these blanks.
    EXPECT_EQ(sent[0].context(), R"({"load_time": "12","session_nr": "1"})");
    EXPECT_EQ(NativeBridge::CrashKeys().count("game_start"), 1u);
}

TEST_F(Analytics, StageStartStoresTheStageThatLaterEventsCarry) {
    FakeInitialized();
    Halvane::StageStart(2, 5, "");
    // Completing the stage must leave the stored 5 alone, because the plain event after it takes
    // its stage from the store.
    Halvane::StageComplete(2, 5, "");
    Halvane::SendEvent("after", "");

    const auto names = SentNames();
    EXPECT_EQ(names, (std::vector<std::string>{"stage_start", "stage_complete", "after"}));
    EXPECT_EQ(PlayerPrefs::GetInt("halvane_stage"), 5);
    EXPECT_EQ(SentNamed("after")[0].envelope["stage"], 5);
}

}  // namespace
