#include "engine/platform/AdMediation.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeSettings.h"
#include "engine/platform/SdkCallbacks.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::AdMediation;
using Engine::NativeBridge;
using Engine::NativeSettings;
using Engine::SdkCallbacks;

namespace {

// The bridge is reset on both sides of a test, so settings and recorded calls neither leak in nor
// out. The world is a member, so it is already built when SetUp runs and still exists during
// TearDown.
class SdkStandIn : public ::testing::Test {
protected:
    void SetUp() override { NativeBridge::ResetForTests(); }
    void TearDown() override { NativeBridge::ResetForTests(); }
    TestSupport::HeadlessWorld h;
};

TEST_F(SdkStandIn, AThrowingCallbackIsLoggedAsAnExceptionAndTheOthersOfTheFrameStillRun) {
    std::vector<std::string> ran;
    // PostNow queues the callback and returns; the empty list checked before the step proves that
    // nothing ran during posting. The throwing callback sits in the middle so that a loop which
    // stopped at the exception would lose "last".
    SdkCallbacks::PostNow("first", [&] { ran.push_back("first"); });
    SdkCallbacks::PostNow("throws", [&] {
        ran.push_back("throws");
        throw std::runtime_error("handler broke");
    });
    SdkCallbacks::PostNow("last", [&] { ran.push_back("last"); });
    EXPECT_TRUE(ran.empty());
    h.Step();

    EXPECT_EQ(ran, (std::vector<std::string>{"first", "throws", "last"}));
    EXPECT_EQ(h.log->Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(h.log->Contains("handler broke"));
    // The callback that threw must leave the queue too, or it would run again in the next frame.
    EXPECT_EQ(SdkCallbacks::PendingCount(), 0u);
}

TEST_F(SdkStandIn, ACallbackRunsInTheFirstFrameItsRealTimeHasCome) {
    // Frame counts are not negative, so -1 marks a callback that has not run.
    int64_t ranIn = -1;
    const int64_t posted = Engine::Time::frameCount();
    // The second argument is an absolute time on the real-time clock, not a delay, hence the sum
    // with the current time.
    SdkCallbacks::Post("later", Engine::Time::realtimeSinceStartupAsDouble() + 0.5, [&] { ranIn = Engine::Time::frameCount(); });
    // Stops one frame short of the due time: 29/60 s is about 0.483 s, below 0.5 s. The two steps
    // that follow go one frame past it, so the recorded frame tells a punctual run from a late
    // one.
    h.Step(29);
    EXPECT_EQ(ranIn, -1);
    h.Step(2);
    // 30 frames of 1/60 s reach half a second.
    EXPECT_EQ(ranIn, posted + 30);
}

// The waits are chosen to fall on either side of each configured time. Initialization at 0.25 s
// lies between the checks at 0.2 s and 0.3 s. The banner loads 0.5 s after its creation and is
// paid first then, within the 0.6 s step.
TEST_F(SdkStandIn, TheMediationSdkAnswersAfterItsSecondsAndAShownLoadedBannerIsPaidAgainEachRefresh) {
    NativeSettings settings;
    settings.ads.initSeconds = 0.25;
    settings.ads.banner.loadSeconds = 0.5;
    settings.ads.banner.refreshSeconds = 2.0;
    settings.ads.revenue = 0.002;
    NativeBridge::Configure(settings, 3);
    int paid = 0;
    double revenue = 0.0;
    // The handler writes to locals by reference, so they must outlive the steps that can call it.
    AdMediation::handlers().bannerRevenuePaid = [&](const std::string&, const Engine::AdInfo& info) {
        ++paid;
        revenue = info.revenue;
    };
    AdMediation::InitializeSdk();
    h.StepSeconds(0.2f);
    EXPECT_FALSE(AdMediation::IsInitialized());
    h.StepSeconds(0.1f);
    EXPECT_TRUE(AdMediation::IsInitialized());

    AdMediation::CreateBanner("ban", "BottomCenter");
    AdMediation::ShowBanner("ban");
    h.StepSeconds(0.6f);
    EXPECT_TRUE(AdMediation::bannerLoaded());
    EXPECT_EQ(paid, 1);
    // The configured revenue is passed on without arithmetic, so an exact comparison of doubles is
    // fine.
    EXPECT_EQ(revenue, 0.002);
    // This brings the banner to about 2.6 s after creation. With the load at 0.5 s and a refresh
    // every 2 s, one more payment falls due at about 2.5 s.
    h.StepSeconds(2.0f);
    EXPECT_EQ(paid, 2);
    AdMediation::HideBanner("ban");
    // Five seconds would hold at least two further refreshes, so an unchanged count shows that a
    // hidden banner earns nothing.
    h.StepSeconds(5.0f);
    EXPECT_EQ(paid, 2);
}

// What one full-screen format reported, by frame.
struct FullScreenLog {
    std::vector<std::string> seen;
    Engine::AdInfo lastInfo;
    Engine::AdErrorInfo lastError;
    // Replaces the handlers of one format with recorders. They capture this object's address, so
    // the log must stay in place and alive while frames are stepped.
    void Listen(AdMediation::Handlers::FullScreen& h) {
        // Builds a handler for the events that share one signature. It keeps the label as a
        // pointer, which is valid because the labels passed in are string literals. A load in
        // frame 60 is noted as "loaded@60".
        auto note = [this](const char* what) {
            return [this, what](const std::string&, const Engine::AdInfo& info) {
                seen.push_back(std::string(what) + "@" + std::to_string(Engine::Time::frameCount()));
                lastInfo = info;
            };
        };
        h.loaded = note("loaded");
        h.displayed = note("displayed");
        h.hidden = note("hidden");
        h.revenuePaid = note("paid");
        h.rewardReceived = note("reward");
        h.loadFailed = [this](const std::string&, const Engine::AdErrorInfo& error) {
            seen.push_back("failed@" + std::to_string(Engine::Time::frameCount()));
            lastError = error;
        };
        // Keeps neither the error nor the ad info, so lastError and lastInfo still hold what an
        // earlier event left there.
        h.displayFailed = [this](const std::string&, const Engine::AdErrorInfo&, const Engine::AdInfo&) {
            seen.push_back("displayFailed@" + std::to_string(Engine::Time::frameCount()));
        };
    }
};

TEST_F(SdkStandIn, AnInterstitialLoadsAfterItsSecondsAndAShowRunsDisplayedPaidAndHiddenWithoutInput) {
    NativeBridge::Configure(NativeSettings{}, 1);
    FullScreenLog log;
    log.Listen(AdMediation::handlers().interstitial);
    const int64_t start = Engine::Time::frameCount();
    AdMediation::LoadInterstitial("int");
    // Sixty frames of 1/60 s make one second. The comparison demands the load in exactly the last
    // of them, and no other event before it.
    h.Step(60);
    ASSERT_EQ(log.seen, std::vector<std::string>{"loaded@" + std::to_string(start + 60)});
    EXPECT_TRUE(AdMediation::IsInterstitialReady("int"));
    // Readiness belongs to one ad unit, so a load for "int" says nothing about another identifier.
    EXPECT_FALSE(AdMediation::IsInterstitialReady("other"));
    EXPECT_EQ(log.lastInfo.creativeIdentifier, "cr-1");
    EXPECT_EQ(log.lastInfo.networkName, "BoneNet");
    ASSERT_EQ(log.lastInfo.waterfallInfo.networkResponses.size(), 1u);
    EXPECT_EQ(log.lastInfo.waterfallInfo.networkResponses[0].adLoadState, Engine::AdLoadState::AdLoaded);

    log.seen.clear();
    const int64_t shown = Engine::Time::frameCount();
    AdMediation::ShowInterstitial("int", "int_test");
    // The show uses up the loaded ad at once, although the displayed event does not come until the
    // next frame.
    EXPECT_FALSE(AdMediation::IsInterstitialReady("int"));
    h.Step(40);
    const auto f = [&](int64_t d) { return std::to_string(shown + d); };
    // The ad stays up for 30 frames, from shown + 1 to shown + 31, which is half a second. Forty
    // steps cover this and would also reveal an extra event shortly after it.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"displayed@" + f(1), "paid@" + f(2), "hidden@" + f(31)}));
    EXPECT_EQ(log.lastInfo.placement, "int_test");
}

TEST_F(SdkStandIn, AnUnfilledLoadFailsWithNoFillFromEveryNetwork) {
    NativeSettings settings;
    // A fill rate of 0 makes the outcome certain, whatever is drawn.
    settings.ads.rewarded.fill = 0.0;
    // The default list already holds one network, so this makes two, and the failed load must list
    // a response for each.
    settings.ads.networks.push_back({"Other", "1", "1"});
    NativeBridge::Configure(settings, 1);
    FullScreenLog log;
    log.Listen(AdMediation::handlers().rewarded);
    AdMediation::LoadRewarded("rew");
    h.StepSeconds(1.1f);
    ASSERT_EQ(log.seen.size(), 1u);
    // Only the prefix is compared, because the frame of the failure does not matter here.
    EXPECT_EQ(log.seen[0].rfind("failed@", 0), 0u);
    EXPECT_EQ(log.lastError.message, "No fill");
    ASSERT_EQ(log.lastError.waterfallInfo.networkResponses.size(), 2u);
    for (const auto& response : log.lastError.waterfallInfo.networkResponses) {
        EXPECT_EQ(response.adLoadState, Engine::AdLoadState::FailedToLoad);
        ASSERT_TRUE(response.error.has_value());
        EXPECT_EQ(response.error->code, "NO_FILL");
    }
    EXPECT_FALSE(AdMediation::IsRewardedReady("rew"));
}

// One row of rates and the event names a show must then report, in order.
struct RewardedShowCase {
    const char* name;
    double rewardRate;
    double displayFailRate;
    std::vector<std::string> kinds;
};

// Takes the world and the resets from SdkStandIn and adds only access to the parameter.
class RewardedStandIn : public SdkStandIn, public ::testing::WithParamInterface<RewardedShowCase> {};

TEST_P(RewardedStandIn, AShowReportsWhatItsDrawsDecide) {
    NativeSettings settings;
    settings.ads.rewarded.rewardRate = GetParam().rewardRate;
    settings.ads.rewarded.displayFailRate = GetParam().displayFailRate;
    NativeBridge::Configure(settings, 1);
    FullScreenLog log;
    log.Listen(AdMediation::handlers().rewarded);
    AdMediation::LoadRewarded("rew");
    h.StepSeconds(1.1f);
    // Drops the load event, so the list compared below holds the show alone.
    log.seen.clear();
    AdMediation::ShowRewarded("rew", "rew_test");
    h.StepSeconds(1.0f);
    std::vector<std::string> kinds;
    // Cuts each entry at the @ sign, so "paid@62" becomes "paid" and the table stays free of frame
    // numbers.
    for (const auto& entry : log.seen) kinds.push_back(entry.substr(0, entry.find('@')));
    EXPECT_EQ(kinds, GetParam().kinds);
}

// The rates are 0 or 1, so no case depends on chance. The last row keeps the reward rate at 1 to
// show that a failed display gives no reward, no payment and no hidden event.
const RewardedShowCase RewardedShows[] = {
    {"Granted", 1.0, 0.0, {"displayed", "paid", "reward", "hidden"}},
    {"NotGranted", 0.0, 0.0, {"displayed", "paid", "hidden"}},
    {"DisplayFails", 1.0, 1.0, {"displayFailed"}},
};
// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Draws, RewardedStandIn, ::testing::ValuesIn(RewardedShows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NativeSettingsAds, TheFullScreenFormatsAreReadWithTheirRates) {
    auto parsed = NativeSettings::Parse(R"({"ads": {"interstitial": {"loadSeconds": 2, "fill": 0.5},
                                              "rewarded": {"displayFailRate": 0.25, "rewardRate": 0.75},
                                              "showSeconds": 3}})",
                                        "native.json");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->ads.interstitial.loadSeconds, 2.0);
    EXPECT_EQ(parsed->ads.interstitial.fill, 0.5);
    EXPECT_EQ(parsed->ads.rewarded.displayFailRate, 0.25);
    EXPECT_EQ(parsed->ads.rewarded.rewardRate, 0.75);
    EXPECT_EQ(parsed->ads.showSeconds, 3.0);
    // The reward rate is known to the rewarded section only. In the interstitial section it is an
    // error that names the full path of the member, not a value that is silently dropped.
    EXPECT_EQ(NativeSettings::Parse(R"({"ads": {"interstitial": {"rewardRate": 1}}})", "native.json").error(),
              "native.json: /ads/interstitial/rewardRate: unknown member");
    EXPECT_EQ(NativeSettings::Parse(R"({"ads": {"rewarded": {"fill": 2}}})", "native.json").error(),
              "native.json: /ads/rewarded/fill: must be a number from 0 to 1");
}

TEST(NativeSettingsAds, TheAdSectionsAreReadAndCheckedLikeTheRest) {
    // Gives some members of each section and leaves others out, to check both the values read and
    // the defaults kept.
    auto parsed = NativeSettings::Parse(R"({"ads": {"initSeconds": 1, "networks": [{"name": "X", "adapterVersion": "2",
                                              "sdkVersion": "3"}], "banner": {"fill": 0.5}, "revenue": 0.01},
                                            "headerBidding": {"error": {"code": 3, "message": "no bid"}},
                                            "adQuality": {"initError": "bad"}})",
                                        "native.json");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->ads.initSeconds, 1.0);
    // A given list replaces the default one: the result is X alone, without the built-in BoneNet
    // entry.
    EXPECT_EQ(parsed->ads.networks, (std::vector<NativeSettings::MediatedNetwork>{{"X", "2", "3"}}));
    EXPECT_EQ(parsed->ads.banner.fill, 0.5);
    // The banner object is present but lacks this member, so the default of 30 survives.
    EXPECT_EQ(parsed->ads.banner.refreshSeconds, 30.0);
    ASSERT_TRUE(parsed->headerBidding.error.has_value());
    EXPECT_EQ(parsed->headerBidding.error->code, 3);
    EXPECT_EQ(parsed->adQuality.initError, "bad");
    EXPECT_EQ(parsed->adQuality.initSeconds, 0.2);

    // Each bad text breaks one rule: a rate above 1, an unknown name and a negative duration. The
    // errors start with the source name passed as second argument, then the path to the member.
    EXPECT_EQ(NativeSettings::Parse(R"({"ads": {"banner": {"fill": 2}}})", "native.json").error(),
              "native.json: /ads/banner/fill: must be a number from 0 to 1");
    EXPECT_EQ(NativeSettings::Parse(R"({"ads": {"speed": 1}})", "native.json").error(),
              "native.json: /ads/speed: unknown member");
    EXPECT_EQ(NativeSettings::Parse(R"({"adQuality": {"initSeconds": -1}})", "native.json").error(),
              "native.json: /adQuality/initSeconds: must be a number (0 or more)");
}

TEST(NativeSettingsAds, TheDefaultsHaveOneNeutralNetwork) {
    NativeSettings settings;
    EXPECT_EQ(settings.ads.networks, (std::vector<NativeSettings::MediatedNetwork>{{"BoneNet", "1.0.0", "1.0.0"}}));
    EXPECT_EQ(settings.ads.revenue, 0.0005);
    EXPECT_FALSE(settings.headerBidding.error.has_value());
}

TEST_F(SdkStandIn, WithAnEventLogEachSendIsOneJsonLineWithTheEnvelopeAsReceived) {
    TempDir dir;
    const std::string path = (dir.path() / "events.jsonl").string();
    NativeBridge::SetEventLog(path);
    // Moves the clock on before sending. No step follows, so the frame and time read for the
    // expected line are still those of the sends.
    h.Step(3);
    // The arguments end up in the line as name, envelope and fps. The envelope is written in full
    // even though it is passed as LengthOnly.
    NativeBridge::CallStatic(NativeBridge::HalvaneJavaClass, "SendEvent",
                             {Engine::NativeArg("ping"), Engine::NativeArg::LengthOnly(R"({"z":1,"a":"x"})"),
                              Engine::NativeArg("[60,59]")});
    // An envelope that is not JSON must still give a valid line, so it is expected as a JSON
    // string.
    NativeBridge::CallStatic(NativeBridge::HalvaneJavaClass, "SendEvent",
                             {Engine::NativeArg("odd"), Engine::NativeArg::LengthOnly("not json"), Engine::NativeArg("")});
    NativeBridge::SetEventLog("");
    // Sent after the log is switched off, so it must not add a third line.
    NativeBridge::CallStatic(NativeBridge::HalvaneJavaClass, "SendEvent",
                             {Engine::NativeArg("off"), Engine::NativeArg::LengthOnly("{}"), Engine::NativeArg("")});

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // Compared as text, since parsing would hide the key order: "z" has to stay before "a". The
    // time is formatted through the JSON library, which gives the digits expected in the file.
    EXPECT_EQ(lines[0], "{\"frame\":" + std::to_string(Engine::Time::frameCount()) + ",\"realtime\":" +
                            nlohmann::json(Engine::Time::realtimeSinceStartupAsDouble()).dump() +
                            R"(,"name":"ping","envelope":{"z":1,"a":"x"},"fps":"[60,59]"})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["envelope"], "not json");
}

TEST_F(SdkStandIn, TheAttributionSdkAnswersItsIdAndAttributionNextFrameFromTheSettings) {
    NativeSettings settings;
    // Relies on the default settings holding a record; without one there would be nothing to write
    // through.
    settings.attribution.record->network = "Bone Ads";
    settings.attribution.record->costAmount = 0.4;
    NativeBridge::Configure(settings, 1);
    std::optional<std::string> adid;
    // The outer optional tells whether the callback came, the inner one whether it brought an
    // attribution.
    std::optional<std::optional<Engine::AttributionSdk::Attribution>> answer;
    Engine::AttributionSdk::GetAdid([&](const std::string& id) { adid = id; });
    Engine::AttributionSdk::GetAttribution([&](const auto& a) { answer = a; });
    EXPECT_FALSE(adid);
    EXPECT_FALSE(answer);
    h.Step();
    EXPECT_EQ(adid, settings.attribution.adid);
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(**answer, *settings.attribution.record);

    // Without a record the callback must still come, with an empty answer. The changed settings go
    // through Configure before the next request.
    settings.attribution.record.reset();
    NativeBridge::Configure(settings, 1);
    // Clears the first answer, which could otherwise pass for the second.
    answer.reset();
    Engine::AttributionSdk::GetAttribution([&](const auto& a) { answer = a; });
    h.Step();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
}

TEST_F(SdkStandIn, TheAttributionStartIsRecordedWithTheDeviceIdAsASecret) {
    // Lowers the log threshold so that the line for the call, looked for below, is not filtered
    // out.
    Engine::Log::SetLevel(Engine::LogLevel::Debug);
    Engine::AttributionSdk::Start({"tok", "production", true, true, "device-1234"});
    ASSERT_TRUE(Engine::AttributionSdk::started());
    EXPECT_EQ(Engine::AttributionSdk::started()->externalDeviceId, "device-1234");
    ASSERT_FALSE(NativeBridge::Calls().empty());
    // The recorded call keeps the device id in clear and turns booleans into words, while the log
    // line must leave the id out.
    EXPECT_EQ(NativeBridge::Calls().back().args,
              (std::vector<std::string>{"tok", "production", "true", "true", "device-1234"}));
    EXPECT_TRUE(h.log->Contains("Attribution.Start("));
    EXPECT_FALSE(h.log->Contains("device-1234"));
}

TEST_F(SdkStandIn, TheConsentRegionDecidesTheGeographyAndTheConsentFlagIsKept) {
    // Checked before Configure to pin the result for the default region.
    EXPECT_EQ(AdMediation::GetConsentFlowUserGeography(), AdMediation::ConsentFlowUserGeography::Other);
    NativeSettings settings;
    settings.ads.consentRegion = "gdpr";
    NativeBridge::Configure(settings, 1);
    EXPECT_EQ(AdMediation::GetConsentFlowUserGeography(), AdMediation::ConsentFlowUserGeography::Gdpr);
    EXPECT_FALSE(AdMediation::hasUserConsent());
    AdMediation::SetHasUserConsent(true);
    EXPECT_EQ(AdMediation::hasUserConsent(), true);
    bool completed = false;
    AdMediation::ShowCmpForExistingUser([&] { completed = true; });
    // Completion is reported in the next frame, not from inside the call, so callers cannot count
    // on it right after they ask.
    EXPECT_FALSE(completed);
    h.Step();
    EXPECT_TRUE(completed);
}

}  // namespace
