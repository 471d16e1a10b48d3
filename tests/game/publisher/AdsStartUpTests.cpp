/*
 * Checks how the publisher's ad services start up and behave, by reading the native SDK calls
 * recorded by the bridge, the analytics events sent and the static flags of HalvaneAds. A typical
 * test writes a configuration document, sets any simulated SDK answers or stored preferences,
 * starts the services, and then steps simulated time until the delayed banner work has happened.
 * That order matters, because the inputs have to be in place before start-up. Ordering claims rest
 * on frame numbers or on positions in the recorded call list. The watched-ad counter tests at the
 * end need no start-up and call HalvaneAds directly.
 */
#include "engine/platform/AdMediation.h"
#include "engine/platform/AdQuality.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/HeaderBidding.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneAds.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneManager.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Engine::AdMediation;
using Engine::NativeBridge;
using Engine::NativeCall;
using Engine::PlayerPrefs;
using HalvaneSpace::HalvaneAds;
using PublisherTest::SdkCalls;
using PublisherTest::SentNamed;
using PublisherTest::SentNames;

// The length matters as well as the text: the start-up test expects the log to show this key only
// as a masked entry of 86 characters, so a key of another length needs that expectation changed
// too.
const std::string SdkKey = "Y_tuoYgCdHEXRoglq4h7E3uP72t9OkKBFNQUy7QxFO9QXDZYk18lPpBmsiUTJgaKI7gjNZ7s7AVdMis5HB4knl";
const std::string QualityKey = "35b5b8eb-a385-43ea-857f-8fc405a87761";

// Gives the frame of the first matching call, or -1 when there is none, so tests use -1 to state
// that a call was not made. Later calls of the same member do not affect the result.
int64_t FrameOf(const std::string& sdk, const std::string& member) {
    for (const NativeCall& call : NativeBridge::Calls())
        if (call.className == sdk && call.member == member) return call.frame;
    return -1;
}

// Gives the position of the first match in the list of all recorded calls, whichever SDK received
// them, or -1. Positions can order calls that fall in the same frame, which frame numbers cannot.
// An empty firstArg accepts any arguments; otherwise a call without arguments never matches.
int IndexOfCall(const std::string& member, const std::string& firstArg = "") {
    const auto& calls = NativeBridge::Calls();
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].member == member && (firstArg.empty() || (!calls[i].args.empty() && calls[i].args[0] == firstArg)))
            return static_cast<int>(i);
    return -1;
}

// Compares the whole rendered call, member and arguments together, so "ShowBanner(ban)" does not
// match a call on another unit.
bool Has(const std::vector<std::string>& calls, const std::string& call) {
    for (const auto& c : calls)
        if (c == call) return true;
    return false;
}

// The services with a packaged configuration document of the test's choosing and both SDK keys.
class AdsStartUp : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because contentDir is built from its dataDir.
        PublisherFixture::SetUp();
        contentDir = dataDir / "content";
        std::filesystem::create_directories(contentDir / "resources");
        Engine::Application::SetDataPath(contentDir.string());
        auto settings = PublisherTest::Settings();
        settings.adSdkKey = SdkKey;
        settings.adQualityApiKey = QualityKey;
        HalvaneSpace::HalvaneConfig::Configure(settings);
        // A default with the three ad units and no optional switches. A test that needs something
        // else calls Document again before starting, which replaces this text completely.
        Document(R"({"ad_internals": {"banner_id": "ban", "interstitial_id": "int", "rewarded_id": "rew"}})");
    }
    // Truncates the file, so nothing of an earlier document remains. The temporary stream is
    // destroyed at the end of the statement, which closes the file and leaves it complete for the
    // start-up that reads it.
    void Document(const std::string& text) {
        std::ofstream(contentDir / "resources" / ("GameConfig_" + PublisherTest::GameId + "_0.1.0"),
                      std::ios::trunc)
            << text;
    }
    // Start-up, then the given real seconds.
    void Run(float seconds) {
        // A negative result means that start-up failed. Fatal assertions need a function returning
        // void, and a failure here leaves Run only, not the calling test.
        ASSERT_GE(StartAndWait(), 0);
        h.StepSeconds(seconds);
    }
    std::filesystem::path contentDir;
};

// Compares the complete call list, so an added, missing or reordered mediation call fails the
// test. Seven seconds cover the time until the SDK is ready plus the five-second banner delay.
TEST_F(AdsStartUp, TheMediationSdkStartsWithItsKeyAndTheBannerIsCreatedFiveSecondsAfterItIsReady) {
    Engine::Log::SetLevel(Engine::LogLevel::Debug);
    Run(7.0f);

    EXPECT_EQ(SdkCalls(AdMediation::Sdk),
              (std::vector<std::string>{"SetSdkKey(" + SdkKey + ")", "InitializeSdk()", "SetVerboseLogging(false)",
                                        "GetAvailableMediatedNetworks()", "LoadInterstitial(int)",
                                        "LoadRewardedAd(rew)", "CreateBanner(ban, BottomCenter)",
                                        "SetBannerBackgroundColor(ban, 1, 1, 1, 1)"}));
    const auto names = SentNames();
    EXPECT_GE(PublisherTest::IndexOf(names, "networks_info"), 0);
    EXPECT_GE(PublisherTest::IndexOf(names, "appharbr_disabled"), 0);
    EXPECT_GE(PublisherTest::IndexOf(names, "banner_init"), 0);
    EXPECT_EQ(PublisherTest::IndexOf(names, "banner_disabled"), -1);
    EXPECT_EQ(SentNamed("networks_info")[0].context(),
              R"([{"network":"BoneNet","AdapterVersion":"1.0.0","SdkVersion":"1.0.0"}])");
    // Creating the banner does not show it: with no ShowBanner request, bannerInitialized becomes
    // true while bannerShowing stays false.
    EXPECT_TRUE(HalvaneAds::adsSdkInitialized);
    EXPECT_TRUE(HalvaneAds::bannerInitialized);
    EXPECT_FALSE(HalvaneAds::bannerShowing);
    EXPECT_EQ(NativeBridge::CrashKeys().count("applovin_init"), 1u);
    // The key must not appear in any log entry; the entry for SetSdkKey carries its length
    // instead.
    for (const auto& entry : h.log->entries) EXPECT_EQ(entry.message.find(SdkKey), std::string::npos) << entry.message;
    EXPECT_TRUE(h.log->Contains("AdMediation.SetSdkKey(<secret, 86 chars>)"));
}

TEST_F(AdsStartUp, TheBannerWaitsExactlyFiveRealSecondsAfterTheMediationSdkIsReady) {
    ASSERT_GE(StartAndWait(), 0);
    while (!HalvaneAds::adsSdkInitialized) h.Step();
    // Taken right after the step that made the SDK ready. Five seconds later is 300 frames on, at
    // 60 frames a second; the six seconds stepped below leave 60 frames to spare.
    const int64_t ready = Engine::Time::frameCount();
    h.StepSeconds(6.0f);

    EXPECT_EQ(FrameOf(AdMediation::Sdk, "CreateBanner"), ready + 300);
}

// The preference is stored before start-up, and a banner is even requested, yet only the rewarded
// unit gets a bid although the document names all three slots. The bid's answer,
// "bid:arew:320x480", is then handed to the mediation SDK as an extra parameter of the rewarded
// unit.
TEST_F(AdsStartUp, NoAdsSetsUpNeitherInterstitialsNorTheBannerButRewardedAdsAndSendsNoBannerDisabled) {
    PlayerPrefs::SetInt("halvane_noads", 1);
    Document(R"({"ad_internals": {"banner_id": "ban", "interstitial_id": "int", "rewarded_id": "rew",
                 "amazon_app_id": "app", "amazon_interstital_id": "aint", "amazon_rewarded_id": "arew",
                 "amazon_banner_id": "aban"}})");
    Halvane::ShowBanner();
    Run(10.0f);

    EXPECT_EQ(SdkCalls(Engine::HeaderBidding::Sdk),
              (std::vector<std::string>{"Initialize(app)", "SetMediationProvider(MAX)",
                                        "SetSupportedRichMediaVersions(1.0, 2.0, 3.0)", "SetRichMediaPolicy(CUSTOM)",
                                        "RequestBid(arew, 320, 480, true)"}));
    EXPECT_EQ(FrameOf(AdMediation::Sdk, "CreateBanner"), -1);
    EXPECT_TRUE(SentNamed("banner_disabled").empty());
    EXPECT_EQ(SentNamed("amazon_rew_loaded").size(), 1u);
    EXPECT_TRUE(Has(SdkCalls(AdMediation::Sdk), "SetRewardedAdLocalExtraParameter(rew, amazon_ad_response, bid:arew:320x480)"));
}

// Here the configuration switches the banner off, which is reported with a reason. The no-ads case
// above also ends without a banner but sends no such event.
TEST_F(AdsStartUp, TheBannerSwitchedOffSendsBannerDisabled) {
    Document(R"({"internals": {"banner_enabled": false}, "ad_internals": {"banner_id": "ban"}})");
    Run(10.0f);

    ASSERT_EQ(SentNamed("banner_disabled").size(), 1u);
    EXPECT_EQ(SentNamed("banner_disabled")[0].context(), "Banner disabled in remote config.");
    EXPECT_EQ(FrameOf(AdMediation::Sdk, "CreateBanner"), -1);
}

// A request made during the five-second wait is kept in showBannerWhenReady. Creation uses it up:
// the banner is shown in the same frame, the flag is cleared and a single banner_start is sent.
TEST_F(AdsStartUp, ABannerRequestedBeforeItExistsIsShownWhenItIsCreated) {
    ASSERT_GE(StartAndWait(), 0);
    Halvane::ShowBanner();
    EXPECT_TRUE(HalvaneAds::showBannerWhenReady);
    h.StepSeconds(7.0f);

    EXPECT_EQ(FrameOf(AdMediation::Sdk, "ShowBanner"), FrameOf(AdMediation::Sdk, "CreateBanner"));
    EXPECT_TRUE(HalvaneAds::bannerShowing);
    EXPECT_FALSE(HalvaneAds::showBannerWhenReady);
    EXPECT_EQ(SentNamed("banner_start").size(), 1u);
}

// With this switch the banner still counts as initialized, and a request sets bannerShowing
// without any native ShowBanner call. Hiding relies on that flag, so it still sends banner_hide
// and calls the SDK.
TEST_F(AdsStartUp, ADisabledBannerRequestedEarlyCountsAsShownSoOnlyTheHideIsSent) {
    Document(R"({"ad_config": {"disabel_banner": true}, "ad_internals": {"banner_id": "ban"}})");
    ASSERT_GE(StartAndWait(), 0);
    Halvane::ShowBanner();
    h.StepSeconds(7.0f);

    EXPECT_TRUE(HalvaneAds::bannerInitialized);
    EXPECT_TRUE(HalvaneAds::bannerShowing);
    Halvane::ShowBanner();
    EXPECT_EQ(FrameOf(AdMediation::Sdk, "ShowBanner"), -1);
    Halvane::HideBanner();
    EXPECT_EQ(SentNamed("banner_hide").size(), 1u);
    EXPECT_TRUE(Has(SdkCalls(AdMediation::Sdk), "HideBanner(ban)"));
    EXPECT_FALSE(HalvaneAds::bannerShowing);
}

// Hiding acts only on a banner that is showing, so the second HideBanner sends nothing. The last
// StopBannerAutoRefresh also comes after the hide and reaches no SDK, which is why only one stop
// is counted.
TEST_F(AdsStartUp, HidingAShownBannerSendsBannerHideAndHidingAgainSendsNothing) {
    ASSERT_GE(StartAndWait(), 0);
    h.StepSeconds(7.0f);
    Halvane::ShowBanner();
    EXPECT_TRUE(Has(SdkCalls(AdMediation::Sdk), "ShowBanner(ban)"));
    Halvane::StopBannerAutoRefresh();
    Halvane::StartBannerAutoRefresh();
    Halvane::HideBanner();
    Halvane::HideBanner();
    Halvane::StopBannerAutoRefresh();

    EXPECT_EQ(SentNamed("banner_hide").size(), 1u);
    const auto calls = SdkCalls(AdMediation::Sdk);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "StopBannerAutoRefresh(ban)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartBannerAutoRefresh(ban)"), 1);
}

// One device case: name becomes the test's suffix, tabletSlot may be empty to mean that no tablet
// slot is configured, and bid is the full text of the expected bid request.
struct BannerBid {
    const char* name;
    bool tablet;
    const char* tabletSlot;
    const char* bid;
};

class BannerBids : public AdsStartUp, public ::testing::WithParamInterface<BannerBid> {};

TEST_P(BannerBids, BidTheSlotAndSizeOfTheDevice) {
    // Works on a copy of the current profile and changes only isTablet. It is set before start-up,
    // so the choice of slot and size sees it.
    Engine::DeviceProfile profile = Engine::SystemInfo::profile();
    profile.isTablet = GetParam().tablet;
    Engine::SystemInfo::SetProfile(profile);
    Document(std::string(R"({"ad_internals": {"banner_id": "ban", "amazon_app_id": "app", "amazon_banner_id": "phone",
                             "amazon_banner_tablet_id": ")") + GetParam().tabletSlot + "\"}}");
    Run(7.0f);

    EXPECT_TRUE(Has(SdkCalls(Engine::HeaderBidding::Sdk), GetParam().bid));
    EXPECT_EQ(SentNamed("amazon_banner_loaded").size(), 1u);
    EXPECT_EQ(SentNamed("amazon_init").size(), 1u);
    EXPECT_GE(FrameOf(AdMediation::Sdk, "CreateBanner"), 0);
}

// The tablet slot and the tablet size go together. A tablet with slot "tab" bids 728 by 90 on it;
// a tablet with an empty slot falls back to "phone" and also to 320 by 50, exactly like a phone.
INSTANTIATE_TEST_SUITE_P(
    Devices, BannerBids,
    ::testing::Values(BannerBid{"Phone", false, "tab", "RequestBid(phone, 320, 50, false)"},
                      BannerBid{"TabletWithItsSlot", true, "tab", "RequestBid(tab, 728, 90, false)"},
                      BannerBid{"TabletWithoutASlot", true, "", "RequestBid(phone, 320, 50, false)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Code and message are joined as "3: no "bid"", with the quotes unescaped, both in the event and
// in the parameter given to the mediation SDK. The failure does not hold back the banner's
// creation.
TEST_F(AdsStartUp, AFailedBannerBidIsReportedAndTheBannerIsCreatedAllTheSame) {
    Engine::NativeSettings settings;
    settings.headerBidding.error = Engine::NativeSettings::BidError{3, "no \"bid\""};
    Answer(settings);
    Document(R"({"ad_internals": {"banner_id": "ban", "amazon_app_id": "app", "amazon_banner_id": "phone"}})");
    Run(7.0f);

    ASSERT_EQ(SentNamed("amazon_banner_error").size(), 1u);
    EXPECT_EQ(SentNamed("amazon_banner_error")[0].context(), "3: no \"bid\"");
    EXPECT_TRUE(Has(SdkCalls(AdMediation::Sdk), "SetBannerLocalExtraParameter(ban, amazon_ad_error, 3: no \"bid\")"));
    EXPECT_GE(FrameOf(AdMediation::Sdk, "CreateBanner"), 0);
}

// Only units with a watch switch are watched, so the interstitial is absent although its id is
// configured. The limit of 12 is passed on as the second argument of Initialize, and only the
// banner has a position. Initialization must come in an earlier frame than that of the mediation
// SDK.
TEST_F(AdsStartUp, TheAdQualitySdkStartsFirstAndWatchesTheUnitsItIsAskedTo) {
    Document(R"({"internals": {"appharbr_enabled": true},
                 "ad_internals": {"banner_id": "ban", "interstitial_id": "int", "rewarded_id": "rew",
                                  "appharbr_rewarded_watch": true, "appharbr_banner_watch": true,
                                  "appharbr_inter_ad_time_limit": 12}})");
    Run(2.0f);

    EXPECT_EQ(SdkCalls(Engine::AdQuality::Sdk),
              (std::vector<std::string>{"Initialize(" + QualityKey + ", 12)", "Watch(rew, REWARDED, )",
                                        "Watch(ban, BANNER, BottomCenter)"}));
    EXPECT_LT(FrameOf(Engine::AdQuality::Sdk, "Initialize"), FrameOf(AdMediation::Sdk, "InitializeSdk"));
    EXPECT_EQ(SentNamed("appharbr_init").size(), 1u);
    EXPECT_TRUE(SentNamed("appharbr_disabled").empty());

    Engine::AdQuality::InjectBlocked({"BANNER", "ban", "BoneNet"});
    Engine::AdQuality::InjectAnalyzed({"REWARDED", "rew", "BoneNet"});
    Engine::AdQuality::InjectBlocked({"NATIVE", "x", "BoneNet"});
    h.Step();
    EXPECT_EQ(SentNamed("appharbr_banner_blocked").size(), 1u);
    EXPECT_EQ(SentNamed("appharbr_rew_analyzed").size(), 1u);
}

TEST_F(AdsStartUp, AnAdQualityStartErrorIsSentWithItsText) {
    Engine::NativeSettings settings;
    settings.adQuality.initError = "bad key";
    Answer(settings);
    // The enabling flag sits in ad_internals here, alongside use_appharbr_version_settings,
    // whereas the test above has it in internals. Start-up reaches the SDK either way.
    Document(R"({"internals": {"use_appharbr_version_settings": true}, "ad_internals": {"appharbr_enabled": true}})");
    Run(2.0f);

    ASSERT_EQ(SentNamed("appharbr_init_error").size(), 1u);
    EXPECT_EQ(SentNamed("appharbr_init_error")[0].context(), "bad key");
    EXPECT_TRUE(SentNamed("appharbr_init").empty());
}

// The four calls are compared by position, since they may share a frame. Only the first is checked
// against -1 directly: each later one must be greater than the one before, so none of them can be
// missing.
TEST_F(AdsStartUp, APaidBannerSendsShownThenPaidThenTheAttributionRecordThenTheWrapperReport) {
    ASSERT_GE(StartAndWait(), 0);
    Halvane::ShowBanner();
    h.StepSeconds(7.0f);

    const int shown = IndexOfCall("SendEvent", "banner_shown");
    const int paid = IndexOfCall("SendEvent", "banner_paid");
    const int attribution = IndexOfCall("TrackAdRevenue");
    const int wrapper = IndexOfCall("WrapperAdRevenue");
    ASSERT_GE(shown, 0);
    EXPECT_LT(shown, paid);
    EXPECT_LT(paid, attribution);
    EXPECT_LT(attribution, wrapper);
    EXPECT_EQ(SentNamed("banner_shown")[0].envelope["placement"], "banner");
    EXPECT_EQ(SentNamed("banner_shown")[0].envelope["ad_network"], "BoneNet");
    EXPECT_EQ(SentNamed("banner_shown")[0].envelope["revenue"], 0.0005);
    EXPECT_EQ(SentNamed("banner_paid")[0].envelope["batch_mode"], false);
    // The two amounts use different scales: a revenue of 0.0005 for one impression is 0.5 per
    // thousand, and revenue_cpm gives 50, one hundred times that, as a string.
    EXPECT_EQ(SentNamed("banner_paid")[0].context(),
              R"({"placement":"banner","network":"BoneNet","ad_unit_identifier":"ban","network_placement":"BoneNet-BANNER",)"
              R"("creative_identifier":"creative-1","ad_info_placement":"","revenue_cpm":"50"})");
    const auto& records = Engine::AttributionSdk::trackedAdRevenue();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source, "applovin_max_sdk");
    EXPECT_EQ(records[0].currency, "USD");
    EXPECT_EQ(records[0].revenue, 0.0005);
    EXPECT_EQ(records[0].network, "BoneNet");
    EXPECT_FALSE(records[0].impressionsCount.has_value());
    // The expected revenue is rendered through NativeArg, so it is formatted in the same way as
    // the recorded argument.
    EXPECT_EQ(NativeBridge::Calls()[static_cast<size_t>(wrapper)].args,
              (std::vector<std::string>{"BANNER", Engine::NativeArg(0.0005).Text(), "BoneNet", "ban"}));

    // Thirty more seconds with the banner showing bring exactly one further paid impression.
    h.StepSeconds(30.0f);
    EXPECT_EQ(SentNamed("banner_paid").size(), 2u);
}

TEST_F(AdsStartUp, WithoutTheWrapperSwitchOnlyTheAttributionHearsOfTheRevenue) {
    Document(R"({"internals": {"firebase_ads_events_enabled": false}, "ad_internals": {"banner_id": "ban"}})");
    ASSERT_GE(StartAndWait(), 0);
    Halvane::ShowBanner();
    h.StepSeconds(7.0f);

    EXPECT_EQ(Engine::AttributionSdk::trackedAdRevenue().size(), 1u);
    EXPECT_EQ(IndexOfCall("WrapperAdRevenue"), -1);
}

// A fill of 0.0 makes the load fail, and no ShowBanner is needed because loading does not wait for
// one. Two events result: the error with the waterfall's name and a numeric latency, and the list
// of networks, where the latency is a string.
TEST_F(AdsStartUp, AFailedBannerLoadSendsTheErrorAndItsWaterfall) {
    Engine::NativeSettings settings;
    settings.ads.banner.fill = 0.0;
    Answer(settings);
    Run(7.0f);

    ASSERT_EQ(SentNamed("banner_not_loaded").size(), 1u);
    EXPECT_EQ(SentNamed("banner_not_loaded")[0].context(),
              R"({"error_info":"No fill","waterfall_info_name":"Default Waterfall","waterfall_info_latency":120})");
    EXPECT_EQ(SentNamed("waterfall_info_banner_not_loaded")[0].context(),
              R"([{"network_name":"BoneNet","ad_load_state":"FailedToLoad","latency":"120","error_code":"NoFill","error_message":"No fill"}])");
}

// The handler sends banner_paid before it calls the failing wrapper, so both impressions are still
// counted as paid although each ends in a logged exception.
TEST_F(AdsStartUp, AThrowingRevenueHandlerIsLoggedAsAnExceptionAndTheNextCallbackStillArrives) {
    Engine::NativeSettings settings;
    settings.failing = {"com.Halvane.CrashPushWrapper.WrapperAdRevenue"};
    Answer(settings);
    ASSERT_GE(StartAndWait(), 0);
    Halvane::ShowBanner();
    h.StepSeconds(7.0f);
    ASSERT_EQ(h.log->Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(h.log->Contains("WrapperAdRevenue failed"));

    // A new impression and a click, delivered in one frame: the first throws, the second arrives.
    Halvane::StopBannerAutoRefresh();
    Halvane::StartBannerAutoRefresh();
    AdMediation::ClickBanner();
    h.Step();
    EXPECT_EQ(h.log->Count(Engine::LogType::Exception), 2u);
    EXPECT_EQ(SentNamed("banner_paid").size(), 2u);
    ASSERT_EQ(SentNamed("banner_clicked").size(), 1u);
    EXPECT_EQ(SentNamed("banner_clicked")[0].envelope["ad_network"], "BoneNet");
}

// The two numbers are the stored counters expected afterwards. The rewarded counter starts at 4
// and the interstitial one is unset, so 4 and 0 mean that nothing changed.
struct Watched {
    const char* name;
    const char* placement;
    bool counted;
    int rewarded;
    int interstitial;
};

class WatchedCounters : public PublisherTest::PublisherFixture, public ::testing::WithParamInterface<Watched> {};

TEST_P(WatchedCounters, OnlyPlacementsNamingTheFormatCount) {
    PlayerPrefs::SetInt("WATCHED_REWARDED_AD_COUNTER", 4);
    EXPECT_EQ(HalvaneAds::CountWatchedAds(GetParam().placement), GetParam().counted);
    EXPECT_EQ(PlayerPrefs::GetInt("WATCHED_REWARDED_AD_COUNTER"), GetParam().rewarded);
    EXPECT_EQ(PlayerPrefs::GetInt("WATCHED_INTERSTITIAL_AD_COUNTER", 0), GetParam().interstitial);
    // watchedAdsCounter takes the new value of whichever counter was raised: 5 for a rewarded ad
    // (4 + 1), 1 for an interstitial (0 + 1). It is not checked when nothing was counted.
    if (GetParam().counted) {
        EXPECT_EQ(HalvaneAds::watchedAdsCounter, GetParam().rewarded == 5 ? 5 : 1);
    }
}

// Abbreviations do not count: "int_building_built" and "rew_add_time" lack the full format word.
// "Level_REWARDED_2" counts, because the word may stand anywhere and in any case.
INSTANTIATE_TEST_SUITE_P(Placements, WatchedCounters,
                         ::testing::Values(Watched{"GameInterstitial", "int_building_built", false, 4, 0},
                                           Watched{"GameRewarded", "rew_add_time", false, 4, 0},
                                           Watched{"Empty", "", false, 4, 0},
                                           Watched{"RewardedAnyCase", "Level_REWARDED_2", true, 5, 0},
                                           Watched{"Interstitial", "interstitial_menu", true, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
