/*
 * Tests the timing rules of interstitial and rewarded ads, along with their callbacks, events and
 * reloads. Each test on the AdTiming fixture may first change how the simulated ads answer, then
 * writes a configuration, starts the services and steps frames of 0.02 s. Waiting periods are
 * measured in game time from the start of advertising or from an earlier ad, and are checked to
 * the exact frame. Loading is followed through the recorded native calls, and reports through the
 * events that were sent. The placement rows are tested on their own, without the services.
 */
#include "engine/platform/AdMediation.h"
#include "engine/platform/AdQuality.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneAds.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::AdMediation;
using Engine::NativeBridge;
using Engine::NativeCall;
using Engine::PlayerPrefs;
using Engine::Time;
using HalvaneSpace::HalvaneAds;
using PublisherTest::SentNamed;
using PublisherTest::SentNames;

// The inner object is deliberately left open: Start adds further members to it and then writes the
// closing brace.
const std::string Units = R"("ad_internals": {"interstitial_id": "int", "rewarded_id": "rew")";

// Returns the frame numbers of the calls to one member of the ad SDK, in recorded order. The size
// of the result gives the number of calls, and the differences give the time between them.
std::vector<int64_t> FramesOf(const std::string& member) {
    std::vector<int64_t> frames;
    for (const NativeCall& call : NativeBridge::Calls())
        if (call.className == AdMediation::Sdk && call.member == member) frames.push_back(call.frame);
    return frames;
}

// The services started on a packaged document of the test's choosing, stepped at 50 Hz; G is the
// game time at which advertising started.
class AdTiming : public PublisherTest::PublisherFixture {
protected:
    // The configuration is handed over before any test calls Start, while the document itself is
    // written by Start, since it differs from test to test.
    void SetUp() override {
        PublisherFixture::SetUp();
        h.frameDelta = 0.02f;
        contentDir = dataDir / "content";
        std::filesystem::create_directories(contentDir / "resources");
        Engine::Application::SetDataPath(contentDir.string());
        auto settings = PublisherTest::Settings();
        settings.adSdkKey = "key";
        HalvaneSpace::HalvaneConfig::Configure(settings);
    }
    // `sections` are written after the ad units, e.g. R"("ad_config": {"after_start": 5})".
    void Start(const std::string& sections = "", const std::string& internals = "") {
        // With sections set to "ad_config": {"after_start": 5} and no internals, the file reads
        // {"ad_internals": {"interstitial_id": "int", "rewarded_id": "rew"}, "ad_config":
        // {"after_start": 5}}.
        std::ofstream(contentDir / "resources" / ("GameConfig_" + PublisherTest::GameId + "_0.1.0"), std::ios::trunc)
            << "{" << Units << (internals.empty() ? "" : ", " + internals) << "}"
            << (sections.empty() ? "" : ", " + sections) << "}";
        ASSERT_GE(StartAndWait(), 0);
        // Allows up to 500 frames, or 10 s, for the ad SDK to come up; the ASSERT below reports it
        // if that was not enough.
        for (int i = 0; i < 500 && !HalvaneAds::adsSdkInitialized; ++i) h.Step();
        ASSERT_TRUE(HalvaneAds::adsSdkInitialized);
        // Read only once the SDK is initialized, because waiting periods in the tests are counted
        // from this moment.
        G = HalvaneAds::gameStartTime;
    }
    void StepUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int i = 0; i < limit && !done(); ++i) h.Step();
        ASSERT_TRUE(done());
    }
    // Waits for the ad to be loaded, which is not the same as available: the timing rules may
    // still refuse a loaded ad.
    void WaitForInterstitial() { StepUntil([] { return HalvaneAds::interstitialFetched; }); }
    void WaitForRewarded() { StepUntil([] { return HalvaneAds::rewardedFetched; }); }
    // Takes an absolute game time, not a duration; callers add G or another start time themselves.
    // It needs game time to be running, as it has no step limit.
    void StepToGameTime(float t) {
        while (Time::time() < t) h.Step();
    }
    // Steps frame by frame until the interstitial is available; checks it became so on the first
    // frame `gap` seconds after `from`.
    void ExpectAvailableExactlyAfter(float from, float gap, const std::string& placement = "int_test") {
        // The ad should be loaded beforehand, so that the timing rule is the last thing to give
        // way. The loop gives up one second after the expected moment.
        while (!HalvaneAds::InterstitialAvailable(placement)) {
            ASSERT_LT(Time::time() - from, gap + 1.0f) << "never available";
            h.Step();
        }
        // These two checks enclose the moment: with a gap of 30, the current frame must be at 30 s
        // or later and the frame before it still under 30 s. Being available too early fails the
        // first check, and a frame too late fails the second.
        EXPECT_GE(Time::time() - from, gap);
        EXPECT_LT(Time::time() - Time::deltaTime() - from, gap);
    }
    // Shows one interstitial and lets it close.
    void ShowAndClose(const std::string& placement = "int_test") {
        // An ad must be loaded first, as ShowInterstitial returns false when there is none to
        // show.
        WaitForInterstitial();
        ASSERT_TRUE(HalvaneAds::ShowInterstitial(placement, nullptr));
        StepUntil([] { return !SentNamed("int_closed").empty() && HalvaneAds::CloseInterstitialCallback == nullptr; });
        h.StepSeconds(1.0f);
    }
    void ShowRewardedAndClose() {
        WaitForRewarded();
        HalvaneAds::ShowRewarded("rew_test", nullptr);
        // The flag falls when the rewarded ad is over, so on return the game time is that of the
        // close, to within a frame.
        StepUntil([] { return !HalvaneAds::rewardedShowing; });
    }
    // Changes the ad behaviour and passes the whole settings on through the base class method of
    // the same name. The tests call it before Start, so the very first load already follows it.
    void Answer(const std::function<void(Engine::NativeSettings::Ads&)>& change) {
        change(native.ads);
        PublisherFixture::Answer(native);
    }

    std::filesystem::path contentDir;
    // Zero until Start has run, so times built on it make sense only afterwards.
    float G = 0.0f;
};

TEST_F(AdTiming, AnInterstitialIsAvailableOnTheFirstFrameThirtySecondsAfterAdsStart) {
    Start();
    WaitForInterstitial();
    // A tenth of a second before the limit the loaded ad must still be held back, which shows that
    // the wait comes from the rule and not from loading.
    StepToGameTime(G + 29.9f);
    EXPECT_FALSE(HalvaneAds::InterstitialAvailable("int_test"));
    ExpectAvailableExactlyAfter(G, 30.0f);
}

TEST_F(AdTiming, AFreshInstallationWaitsAfterFirstStartAndLaterRunsWaitAfterStart) {
    // The two values differ so the test can tell which is in force: 60 on a fresh installation, 30
    // afterwards.
    Start(R"("ad_config": {"after_first_start": 60, "after_start": 30})");
    EXPECT_EQ(HalvaneAds::TimeAfterStart(), 60);
    WaitForInterstitial();
    StepToGameTime(G + 59.9f);
    EXPECT_FALSE(HalvaneAds::InterstitialAvailable("int_test"));
    ExpectAvailableExactlyAfter(G, 60.0f);

    ShowAndClose();
    // The stored mark is set by the time the first interstitial has closed, and from then on the
    // shorter delay applies, even within the same run.
    EXPECT_EQ(PlayerPrefs::GetInt("firstInstallation", 0), 1);
    EXPECT_EQ(HalvaneAds::TimeAfterStart(), 30);
}

TEST_F(AdTiming, GapsFollowTheArrayAndThenTheDefault) {
    // The array is used up first: 40 s after the first ad, 60 s after the second, then 35 s after
    // each one that follows. A zero for after_rewarded keeps that rule out of the way.
    Start(R"("ad_config": {"after_start": 5, "between_interstitial_array": [40, 60], "between_interstitial": 35,
             "after_rewarded": 0})");
    WaitForInterstitial();
    ExpectAvailableExactlyAfter(G, 5.0f);
    for (float gap : {40.0f, 60.0f, 35.0f, 35.0f}) {
        ShowAndClose();
        WaitForInterstitial();
        // Despite its name, timeSinceLastInterstitial holds a point in game time, so it can serve
        // as the start of the measurement.
        ExpectAvailableExactlyAfter(HalvaneAds::timeSinceLastInterstitial, gap);
    }
    EXPECT_EQ(HalvaneAds::interstitalCounter, 4);
}

TEST_F(AdTiming, ARewardedAdClosedTenSecondsBeforeRefusesTheInterstitialWithoutNoFill) {
    Start(R"("ad_config": {"after_rewarded": 45})");
    ShowRewardedAndClose();
    const float closed = Time::time();
    // G + 36 lies past the 30 s start delay and the 35 s default gap, which leaves only the 45 s
    // after a rewarded ad to refuse the request. The ASSERT below confirms that those have not run
    // out.
    StepToGameTime(std::max(closed + 10.0f, G + 36.0f));
    ASSERT_LT(Time::time() - closed, 45.0f);
    WaitForInterstitial();

    int closes = 0;
    EXPECT_FALSE(HalvaneAds::ShowInterstitial("int_test", [&] { ++closes; }));
    EXPECT_EQ(closes, 1);
    // A refusal for timing reasons is not a missing ad, so it must not be reported as one.
    EXPECT_TRUE(SentNamed("int_nofill").empty());
}

TEST_F(AdTiming, ARewardedAdBeforeAnyInterstitialServesTheStartDelayYetTheDefaultGapCountsFromAdsStart) {
    Start(R"("ad_config": {"after_rewarded": 28})");
    WaitForRewarded();
    // Game time 5 is counted from zero, not from G; the rewarded ad is shown early so its 28 s end
    // before the default gap does.
    StepToGameTime(5.0f);
    ShowRewardedAndClose();
    const float closed = Time::time();
    // Makes sure that of the two limits the one at G + 35 is the later, so it is the one measured
    // at the end.
    ASSERT_LT(closed + 28.0f, G + 35.0f);
    EXPECT_TRUE(HalvaneAds::_skipStartInterstitialAds);
    EXPECT_EQ(PlayerPrefs::GetInt("firstInstallation", 0), 1);
    WaitForInterstitial();
    // The start delay counts as served, yet the ad is not available at G + 30: the gap of 35 s
    // takes over and, with no earlier interstitial, runs from G.
    ExpectAvailableExactlyAfter(G, 35.0f);
}

// The status goes into the row, asked is the placement the test asks about, and off is the
// expected answer.
struct PlacementCase {
    const char* status;
    const char* asked;
    bool off;
};

class AdPlacements : public ::testing::TestWithParam<PlacementCase> {
protected:
    // This class does not use the publisher fixture, so it must clear the static rows itself or
    // later tests would see them.
    void TearDown() override { HalvaneSpace::HalvaneRemoteConfig::ResetForTests(); }
};

TEST_P(AdPlacements, OnlyARowReadingExactlyOnLeavesItsPlacementOn) {
    HalvaneSpace::HalvaneAdsPlacments row;
    row.placement = "int_gathering";
    row.status = GetParam().status;
    // A second row for the same placement says "on". The "off" cases still expect off, so the
    // first matching row decides and later ones are ignored.
    HalvaneSpace::HalvaneAdsPlacments later = row;
    later.status = "on";
    HalvaneSpace::HalvaneRemoteConfig::adsPlacmentSettings = std::vector{row, later};
    EXPECT_EQ(HalvaneAds::DontShowAdsByPlacement(GetParam().asked), GetParam().off);
}

// Both comparisons respect case: "On" does not count as on, and INT_GATHERING does not match the
// row, so it stays on like any placement without one.
const PlacementCase PlacementTable[] = {
    {"off", "int_gathering", true},   {"On", "int_gathering", true},   {"on", "int_gathering", false},
    {"off", "int_building_built", false}, {"off", "INT_GATHERING", false},
};
INSTANTIATE_TEST_SUITE_P(Rows, AdPlacements, ::testing::ValuesIn(PlacementTable));

TEST_F(AdTiming, LoadsFailingForeverAreRetriedWithTheGrowingRealTimeDelay) {
    // A fill of 0 makes every interstitial load fail.
    Answer([](auto& ads) { ads.interstitial.fill = 0.0; });
    Start();
    // 213 s are 10,650 frames, enough to include the last expected retry at frame 10,509 after the
    // first load and short of the next one.
    h.StepSeconds(213.0f);
    auto frames = FramesOf("LoadInterstitial");
    ASSERT_FALSE(frames.empty());
    // Copied before the loop, because the loop turns the first element into 0.
    const int64_t first = frames.front();
    for (auto& f : frames) f -= first;
    // The differences are 251, 501, 751 and so on up to 1751 frames, then 1751 again: the wait
    // grows by 5 s from 5 s to 35 s and stays there, with one extra frame each time.
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 251, 752, 1503, 2504, 3755, 5256, 7007, 8758, 10509}));
    EXPECT_EQ(SentNamed("int_fetch").size(), frames.size());
    EXPECT_EQ(SentNamed("int_not_loaded").size(), frames.size());
}

TEST_F(AdTiming, AShownInterstitialAnswersTrueAndReportsItsCloseOnceLater) {
    Start(R"("ad_config": {"after_start": 5})");
    WaitForInterstitial();
    StepToGameTime(G + 5.0f);
    int closes = 0;
    EXPECT_TRUE(HalvaneAds::ShowInterstitial("int_test", [&] { ++closes; }));
    // The callback belongs to the close, so it must not have run when the show call returns.
    EXPECT_EQ(closes, 0);
    h.StepSeconds(3.0f);
    EXPECT_EQ(closes, 1);
}

TEST_F(AdTiming, ARefusedInterstitialHasCalledBackAlready) {
    Start();
    WaitForInterstitial();
    int closes = 0;
    EXPECT_FALSE(HalvaneAds::ShowInterstitial("int_test", [&] { ++closes; }));
    // Without an override the start delay is 30 s, so the loaded ad is refused, and the callback
    // runs inside the call itself. A caller that waits for it is never left hanging by such a
    // refusal.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(SentNamed("int_nofill").empty());
}

TEST_F(AdTiming, TimingAllowingWithNothingReadySendsNoFillAndCallsBack) {
    Answer([](auto& ads) { ads.interstitial.fill = 0.0; });
    Start(R"("ad_config": {"after_start": 2})");
    // Past the start delay of 2 s, but before the first retry, which comes 5 s after the failed
    // load; so nothing is loaded and nothing is being loaded.
    h.StepSeconds(2.5f);
    ASSERT_FALSE(HalvaneAds::interstitialFetching);
    int closes = 0;
    EXPECT_FALSE(HalvaneAds::ShowInterstitial("int_test", [&] { ++closes; }));
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(SentNamed("int_nofill").size(), 1u);
    EXPECT_EQ(SentNamed("int_nofill")[0].context(), "int_test");
}

TEST_F(AdTiming, DisabledInterstitialsAnswerFalseAndNeverCallBack) {
    // The key is spelled disabel_interstitial and has to be written that way to take effect.
    Start(R"("ad_config": {"after_start": 2, "disabel_interstitial": true})");
    WaitForInterstitial();
    h.StepSeconds(3.0f);
    int closes = 0;
    EXPECT_FALSE(HalvaneAds::ShowInterstitial("int_test", [&] { ++closes; }));
    h.StepSeconds(3.0f);
    // Unlike a refusal by timing or by the no-ads setting, this one leaves the callback unused, so
    // callers must go by the return value.
    EXPECT_EQ(closes, 0);
}

TEST_F(AdTiming, NoAdsRefusesInterstitialsWithTheCallbackButRewardedAdsStillWork) {
    // Stored before Start, so the setting is in force from the first frame and no interstitial is
    // ever loaded.
    PlayerPrefs::SetInt("halvane_noads", 1);
    Start(R"("ad_config": {"after_start": 0})");
    int closes = 0;
    EXPECT_FALSE(Halvane::ShowInterstitial("int_test", [&] { ++closes; }));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Halvane::InterstitialAvailable("int_test"));
    EXPECT_TRUE(FramesOf("LoadInterstitial").empty());

    WaitForRewarded();
    EXPECT_TRUE(Halvane::RewardedAvailable("rew_test"));
    std::vector<bool> results;
    Halvane::ShowRewarded("rew_test", [&](bool ok) { results.push_back(ok); });
    h.StepSeconds(2.0f);
    EXPECT_EQ(results, std::vector<bool>{true});
}

struct RewardedCase {
    const char* name;
    double rewardRate;
    double displayFailRate;
    // Holds the full list of answers expected, so a second answer fails the comparison as much as
    // a wrong one.
    std::vector<bool> results;
};

class RewardedResult : public AdTiming, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedResult, TheCallerHearsExactlyOnce) {
    Answer([](auto& ads) {
        ads.rewarded.rewardRate = GetParam().rewardRate;
        ads.rewarded.displayFailRate = GetParam().displayFailRate;
    });
    Start();
    WaitForRewarded();
    std::vector<bool> results;
    HalvaneAds::ShowRewarded("rew_test", [&](bool ok) { results.push_back(ok); });
    // The answer comes after the ad has run, never inside the show call when an ad was ready.
    EXPECT_TRUE(results.empty());
    h.StepSeconds(3.0f);
    EXPECT_EQ(results, GetParam().results);
    EXPECT_FALSE(HalvaneAds::rewardedShowing);
}

// The last row has a reward rate of 1 and still expects false: an ad that could not be displayed
// earns no reward.
const RewardedCase RewardedTable[] = {
    {"Rewarded", 1.0, 0.0, {true}},
    {"ClosedWithoutTheReward", 0.0, 0.0, {false}},
    {"DisplayFailed", 1.0, 1.0, {false}},
};
INSTANTIATE_TEST_SUITE_P(Shows, RewardedResult, ::testing::ValuesIn(RewardedTable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdTiming, ARewardedAdAskedForWithNoneReadyAnswersFalseAtOnce) {
    Answer([](auto& ads) { ads.rewarded.fill = 0.0; });
    Start();
    h.StepSeconds(2.0f);
    std::vector<bool> results;
    HalvaneAds::ShowRewarded("rew_test", [&](bool ok) { results.push_back(ok); });
    // With no ad ready the answer comes inside the call, and the native show call is never made.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(FramesOf("ShowRewardedAd").empty());
}

TEST_F(AdTiming, AnInterstitialReportsStartShownPaidAndClosedWithThePlacementInsideTheClose) {
    Start(R"("ad_config": {"after_start": 2})");
    WaitForInterstitial();
    h.StepSeconds(2.0f);
    ASSERT_TRUE(HalvaneAds::ShowInterstitial("int_building_built", nullptr));
    h.StepSeconds(2.0f);

    // Other events are sent in between, so only the four of interest are kept before their order
    // is compared.
    std::vector<std::string> order;
    for (const auto& name : SentNames())
        if (name == "int_start" || name == "int_shown" || name == "int_paid" || name == "int_closed")
            order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"int_start", "int_shown", "int_paid", "int_closed"}));
    EXPECT_EQ(SentNamed("int_start")[0].envelope["placement"], "int_building_built");
    EXPECT_EQ(SentNamed("int_shown")[0].envelope["placement"], "int_building_built");
    const auto closed = SentNamed("int_closed");
    ASSERT_EQ(closed.size(), 1u);
    // The close carries its placement in the context and leaves the envelope field empty, unlike
    // the start and shown events.
    EXPECT_EQ(closed[0].envelope["placement"], "");
    EXPECT_NE(closed[0].context().find("int_building_built"), std::string::npos);
    EXPECT_EQ(FramesOf("LoadInterstitial").size(), 2u);  // the close starts the next load
}

TEST_F(AdTiming, ABlockedInterstitialIsNotAvailableIsDroppedAndReloads) {
    Start(R"("ad_config": {"after_start": 0}, "internals": {"appharbr_enabled": true})",
          R"("appharbr_interstitial_watch": true)");
    // The watch needs both settings, the general switch in internals and the interstitial one in
    // ad_internals; this confirms that the first has taken effect.
    ASSERT_TRUE(HalvaneAds::_isAdQualityEnabled);
    WaitForInterstitial();
    ASSERT_TRUE(HalvaneAds::InterstitialAvailable("int_test"));
    Engine::AdQuality::SetBlocked("int", true);

    // Ask for availability before reading interstitialFetched: the blocked ad counts as neither
    // available nor fetched from here on.
    EXPECT_FALSE(HalvaneAds::InterstitialAvailable("int_test"));
    EXPECT_FALSE(HalvaneAds::interstitialFetched);
    h.StepSeconds(2.0f);
    EXPECT_EQ(FramesOf("LoadInterstitial").size(), 2u);
    // The block is never lifted by the test, yet the replacement is available, so it applied to
    // the ad that was loaded at the time.
    EXPECT_TRUE(HalvaneAds::InterstitialAvailable("int_test"));
}

TEST_F(AdTiming, ACloseCallbackThatThrowsStillLetsTheCloseBeReportedAndTheNextAdLoad) {
    Start(R"("ad_config": {"after_start": 0})");
    WaitForInterstitial();
    // The exception is thrown at the close, so the show call itself still returns true.
    ASSERT_TRUE(HalvaneAds::ShowInterstitial("int_test", [] { throw std::runtime_error("boom"); }));
    h.StepSeconds(3.0f);

    // Reporting the close and loading the next ad must not depend on the caller's code; the
    // exception ends up as a log entry instead.
    EXPECT_EQ(SentNamed("int_closed").size(), 1u);
    EXPECT_TRUE(HalvaneAds::interstitialFetched);
    EXPECT_EQ(FramesOf("LoadInterstitial").size(), 2u);
    bool logged = false;
    for (const auto& entry : h.log->entries)
        logged = logged || (entry.type == Engine::LogType::Exception && entry.message.find("boom") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST_F(AdTiming, ACloseCallbackThatShowsTheNextAdKeepsThatAdsCallback) {
    // Three seconds on screen leave time to load the second ad while the first is still showing.
    Answer([](auto& ads) { ads.showSeconds = 3.0; });
    Start(R"("ad_config": {"after_start": 0, "between_interstitial": 0, "after_rewarded": 0})");
    WaitForInterstitial();
    int secondCloses = 0;
    bool secondShown = false;
    // The second ad is requested from inside the first one's close callback. If the callback slot
    // were cleared after that call instead of before it, the second ad's callback would be lost
    // and secondCloses would stay 0.
    ASSERT_TRUE(HalvaneAds::ShowInterstitial("int_first", [&] {
        secondShown = HalvaneAds::ShowInterstitial("int_second", [&] { ++secondCloses; });
    }));
    HalvaneAds::FetchInterstitial();  // the second ad is loaded before the first closes
    // At 3.5 s the first ad has closed and the second is about half a second into its show;
    // another 4 s take it past its own close.
    h.StepSeconds(3.5f);
    ASSERT_TRUE(secondShown);
    EXPECT_EQ(secondCloses, 0);
    h.StepSeconds(4.0f);
    EXPECT_EQ(secondCloses, 1);
}

TEST_F(AdTiming, EmptyUnitsStartNoLoadAndNoLoop) {
    // Start is not used here because it writes the ad unit ids, and this test needs a document
    // without them.
    std::ofstream(contentDir / "resources" / ("GameConfig_" + PublisherTest::GameId + "_0.1.0"), std::ios::trunc)
        << R"({"internals": {"banner_enabled": false}})";
    ASSERT_GE(StartAndWait(), 0);
    StepUntil([] { return HalvaneAds::adsSdkInitialized; });
    h.StepSeconds(2.0f);
    EXPECT_TRUE(FramesOf("LoadInterstitial").empty());
    EXPECT_TRUE(FramesOf("LoadRewardedAd").empty());
    EXPECT_TRUE(SentNamed("int_fetch").empty());
    auto& scheduler = Engine::World::Current().GetOrAddService<Engine::RoutineScheduler>();
    const size_t running = scheduler.runningCount();
    // Stopping the routines of the ads object must leave the count unchanged, which proves that it
    // had none running.
    scheduler.StopAll(*HalvaneAds::adsInstance);
    EXPECT_EQ(scheduler.runningCount(), running);  // nothing of "[Ads]" was left waiting
}

}  // namespace
