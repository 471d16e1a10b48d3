/*
 * These tests run the game's start-up against a prepared attribution answer and check what is
 * stored, what is sent as events and what the SDK was asked. Each test writes a configuration
 * document, changes the answer if it needs to, and calls Run, which starts the services and steps
 * past the moment the answer is requested. PlayerPrefs and the data folder outlive a run while
 * statics and scene objects do not, so a second Run shows what a restarted game remembers.
 */
#include "engine/platform/AdMediation.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/publisher/HalvaneAds.h"
#include "game/publisher/HalvaneAttribution.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::AttributionSdk;
using Engine::NativeBridge;
using Engine::PlayerPrefs;
using HalvaneSpace::HalvaneAttribution;
using HalvaneSpace::HalvaneManager;
using HalvaneSpace::HalvaneRemoteConfig;
using PublisherTest::SdkCalls;
using PublisherTest::SentNamed;
using PublisherTest::SentNames;

const std::string AdjustToken = "bh_attr_token";
// A document section that gives campaigns with the keyword "sale" an after_start of 70 in place of
// the default timing.
const std::string SaleCampaigns =
    R"("ad_config": {"additional_time_settings": {"campaigns": [{"sale": [{"after_start": 70}]}]}})";

// The services on a packaged document with an attribution token (unless told otherwise); runs are
// started one after the other on the same store and data folder, as a phone restarts the game.
class Attribution : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        // The base set-up goes first, because the content folder is made inside the dataDir it
        // prepares.
        PublisherFixture::SetUp();
        contentDir = dataDir / "content";
        std::filesystem::create_directories(contentDir / "resources");
        Engine::Application::SetDataPath(contentDir.string());
    }
    // Writes the packaged document under the name made of the game id and version 0.1.0, replacing
    // an earlier one. Both arguments are pasted in as raw JSON members without outer braces:
    // Document("\"a\": 1") writes {"game_settings": {"a": 1}}.
    void Document(const std::string& gameSettings, const std::string& sections = "") {
        std::ofstream(contentDir / "resources" / ("GameConfig_" + PublisherTest::GameId + "_0.1.0"), std::ios::trunc)
            << "{\"game_settings\": {" << gameSettings << "}" << (sections.empty() ? "" : ", " + sections) << "}";
    }
    // A new run: the last one's objects and statics are gone, the store and files stay.
    void Run(const std::function<void(Engine::NativeSettings::AttributionRecord&)>& change = nullptr) {
        // The roots are copied into a vector of their own, so the loop does not walk the world's
        // list while objects are being destroyed.
        for (Engine::GameObject* root : std::vector<Engine::GameObject*>(h.world.roots())) h.world.Destroy(root);
        h.Step();
        ResetStatics();
        // Both paths are set after the statics are reset and before the start, so the new run
        // finds the document and the files of the last one.
        Engine::Application::SetPersistentDataPath(dataDir.string());
        Engine::Application::SetDataPath(contentDir.string());
        // The record is dereferenced, so a test that has emptied it must call Run without a
        // change. A change stays in native and applies to later runs too.
        if (change) change(*native.attribution.record);
        NativeBridge::Configure(native, 1);
        HalvaneSpace::HalvaneConfig::Configure(PublisherTest::Settings());
        ASSERT_GE(StartAndWait(), 0);
        // Six seconds cover the five that pass between the SDK's start and the request for the
        // attribution.
        h.StepSeconds(6.0f);
    }
    // Parsed with the order of members kept, so that tests can check the order as well as the
    // values.
    static nlohmann::ordered_json Context(const PublisherTest::SentEvent& e) {
        return nlohmann::ordered_json::parse(e.context());
    }
    std::filesystem::path contentDir;
};

TEST_F(Attribution, AFirstOrganicRunStoresTheSourceAndReportsTheRawAttributionOnceAndTheNextRunNone) {
    Document("\"adjust_id\": \"" + AdjustToken + "\"");
    Run();

    const std::vector<std::string> names = SentNames();
    const int start = PublisherTest::IndexOf(names, "attribution_start");
    const int conversion = PublisherTest::IndexOf(names, "conversion_data");
    ASSERT_GE(start, 0);
    // conversion_data must come after attribution_start, since the answer it reports is requested
    // from an SDK that has started.
    EXPECT_GT(conversion, start);
    EXPECT_EQ(SentNamed("attribution_start")[0].context(), AdjustToken);
    EXPECT_EQ(PlayerPrefs::GetString("halvane_source"), "Organic");
    EXPECT_EQ(PlayerPrefs::GetString("halvane_tracker"), "abc123");
    EXPECT_EQ(PlayerPrefs::GetString("halvane_externalDeviceId"), native.attribution.adid);
    EXPECT_EQ(HalvaneManager::externalDeviceId, native.attribution.adid);

    ASSERT_EQ(SentNamed("conversion_data").size(), 1u);
    // The context is the SDK's answer in full, so members without a value are present too, such as
    // the empty fbInstallReferrer.
    const nlohmann::ordered_json raw = Context(SentNamed("conversion_data")[0]);
    std::vector<std::string> members;
    for (const auto& [name, value] : raw.items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"adid", "network", "adgroup", "campaign", "creative", "clickLabel",
                                                 "trackerName", "trackerToken", "costType", "costAmount",
                                                 "costCurrency", "fbInstallReferrer", "tryCount"}));
    EXPECT_EQ(raw["adid"], native.attribution.adid);
    EXPECT_EQ(raw["network"], "Organic");
    EXPECT_EQ(raw["trackerName"], "Organic");
    EXPECT_EQ(raw["trackerToken"], "abc123");
    EXPECT_EQ(raw["costAmount"], 0.0);
    EXPECT_EQ(raw["fbInstallReferrer"], "");
    EXPECT_EQ(raw["tryCount"], 0);

    // The SDK was started for this application and asked once for each answer.
    const std::vector<std::string> calls = SdkCalls(AttributionSdk::Sdk);
    // Exactly four calls, in this order: the version parameter is added before the SDK starts, and
    // neither answer is asked for twice.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "AddGlobalCallbackParameter(app_version, 0.1.0)");
    EXPECT_EQ(calls[1], "Start(" + AdjustToken + ", production, true, true, " + HalvaneManager::deviceId + ")");
    EXPECT_EQ(calls[2], "GetAdid()");
    EXPECT_EQ(calls[3], "GetAttribution()");

    // The bridge's record begins anew with each run, so an empty conversion_data list means that
    // this second run sent none.
    Run();
    EXPECT_GE(PublisherTest::IndexOf(SentNames(), "attribution_start"), 0);
    EXPECT_TRUE(SentNamed("conversion_data").empty());
    EXPECT_EQ(PlayerPrefs::GetString("halvane_source"), "Organic");
}

TEST_F(Attribution, TheAttributionIsAskedOnTheFirstFrameFiveRealSecondsAfterTheSdkStarted) {
    Document("\"adjust_id\": \"" + AdjustToken + "\"");
    ASSERT_GE(StartAndWait(), 0);
    // Looks only at calls made in the current frame, so the loop below can stop in the very frame
    // of the request.
    auto calledThisFrame = [](const std::string& member) {
        for (const Engine::NativeCall& call : NativeBridge::Calls())
            if (call.className == AttributionSdk::Sdk && call.member == member &&
                call.frame == Engine::Time::frameCount())
                return true;
        return false;
    };
    double started = -1.0;
    double previous = 0.0;
    // The limit on frames turns a request that never comes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 600; ++i) {
        if (started < 0.0 && AttributionSdk::started()) started = Engine::Time::realtimeSinceStartupAsDouble();
        if (calledThisFrame("GetAttribution")) break;
        // Keeps the time of the frame before the step, so that after the loop it is that of the
        // last frame without a request.
        previous = Engine::Time::realtimeSinceStartupAsDouble();
        h.Step();
    }
    ASSERT_GE(started, 0.0);
    ASSERT_TRUE(calledThisFrame("GetAttribution"));
    // The two checks together pin the frame. With a start at 2.0, the request's frame must be at
    // 7.0 or later and the frame before it earlier than 7.0. The small margin absorbs rounding in
    // the summed frame times.
    EXPECT_GE(Engine::Time::realtimeSinceStartupAsDouble() - started, 5.0 - 1e-4);
    EXPECT_LT(previous - started, 5.0 - 1e-4);
}

TEST_F(Attribution, AReferrerWithAnUnknownPlatformIsStoredAsFbUnknownAndReportedEveryRun) {
    Document("\"adjust_id\": \"" + AdjustToken + "\"");
    // The referrer carries names of its own, which differ from the record's campaign, so the
    // checks can tell which of the two was used.
    auto referrer = [](auto& a) {
        a.network = "Unattributed";
        a.campaign = "own campaign";
        a.installReferrer = R"({"fb_install_referrer_publisher_platform": "unknown",
                                "fb_install_referrer_campaign_group_name": "Bones Q1",
                                "fb_install_referrer_adgroup_name": "skeletons"})";
    };
    Run(referrer);
    EXPECT_EQ(PlayerPrefs::GetString("halvane_source"), "fb_unknown");
    // The store takes the campaign from the referrer's campaign group name and the creative from
    // its ad group name, while the event still reports the record's own campaign.
    EXPECT_EQ(PlayerPrefs::GetString("halvane_campaign"), "Bones Q1");
    EXPECT_EQ(PlayerPrefs::GetString("halvane_creative"), "skeletons");
    ASSERT_EQ(SentNamed("conversion_data").size(), 1u);
    EXPECT_EQ(Context(SentNamed("conversion_data")[0])["campaign"], "own campaign");
    EXPECT_EQ(Context(SentNamed("conversion_data")[0])["fbInstallReferrer"], native.attribution.record->installReferrer);

    // Run is called without a change, yet the referrer from the first run is still in the record.
    // The event goes out again, unlike in the organic case above.
    Run();
    EXPECT_EQ(SentNamed("conversion_data").size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("halvane_source"), "fb_unknown");
}

TEST_F(Attribution, ACampaignWithARemoteKeywordChangesTheAdTimingAtOnceAndReportsTheKeyword) {
    Document("\"adjust_id\": \"" + AdjustToken + "\"", SaleCampaigns);
    // The keyword "sale" is found inside "Winter_Sale_2026", so it need not be the whole name and
    // its case does not matter.
    Run([](auto& a) {
        a.network = "Bone Ads";
        a.campaign = "Winter_Sale_2026";
    });
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_start, 70);
    EXPECT_EQ(HalvaneRemoteConfig::statusOfAdsTimeConfig, "sale");
    const auto timing = SentNamed("ads_timing_config");
    // The first timing event belongs to the start-up and says "default". The second follows in the
    // same frame as conversion_data, so the new timing does not wait for another run.
    ASSERT_EQ(timing.size(), 2u);
    EXPECT_EQ(timing[0].context(), "default");
    EXPECT_EQ(timing[1].context(), "sale");
    EXPECT_EQ(timing[1].frame, SentNamed("conversion_data").at(0).frame);
}

TEST_F(Attribution, WithoutAnAttributionTokenNothingStartsYetLevelEndsAndRevenueStillReachTheSdk) {
    // Each entry is a level and its token with a colon between them, here level 1 with "lvl1end".
    // The document has no adjust_id, which is what keeps the SDK from starting.
    Document(R"("adjust_level_end_tokens": ["1:lvl1end"])");
    Run();
    EXPECT_EQ(PublisherTest::IndexOf(SentNames(), "attribution_start"), -1);
    EXPECT_TRUE(SentNamed("conversion_data").empty());
    EXPECT_FALSE(HalvaneAttribution::attributionInstance);
    for (Engine::GameObject* root : h.world.roots()) EXPECT_NE(root->name, HalvaneAttribution::ObjectName);

    // The level-end tokens are read from a downloaded document.
    HalvaneRemoteConfig::ParseAttributionLevelEndTokens();
    // The tokens must be parsed before the level ends, or there is nothing to look up for level 1.
    HalvaneManager::LevelComplete(1, "");
    HalvaneSpace::HalvaneAds::SendAdRevenueToAttribution(Engine::AdMediation::MakeAdInfo("unit-1", "INTER"));
    ASSERT_EQ(AttributionSdk::trackedEvents().size(), 1u);
    EXPECT_EQ(AttributionSdk::trackedEvents()[0].token, "lvl1end");
    ASSERT_EQ(AttributionSdk::trackedAdRevenue().size(), 1u);
    EXPECT_EQ(AttributionSdk::trackedAdRevenue()[0].source, "applovin_max_sdk");
    // Tracking must not start the SDK as a side effect, nor add the version parameter that goes
    // with a start.
    EXPECT_FALSE(AttributionSdk::started());
    EXPECT_TRUE(AttributionSdk::globalCallbackParameters().empty());
}

TEST_F(Attribution, AReferrerThatIsNotJsonIsReportedAsAnExceptionAndNothingIsStoredOrSent) {
    Document("\"adjust_id\": \"" + AdjustToken + "\"");
    // A plain query string, which is not JSON, stands in place of the expected object.
    Run([](auto& a) { a.installReferrer = "utm_source=bones&utm_medium=cpc"; });
    EXPECT_TRUE(SentNamed("conversion_data").empty());
    // Parsing fails before anything is stored, so the source is absent from both the store and the
    // manager, not present and empty.
    EXPECT_FALSE(PlayerPrefs::HasKey("halvane_source"));
    EXPECT_TRUE(HalvaneManager::source.empty());
    const auto reports = SentNamed("exception");
    ASSERT_EQ(reports.size(), 1u);
    const nlohmann::ordered_json record = Context(reports[0]);
    std::vector<std::string> members;
    for (const auto& [name, value] : record.items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"scene", "exception", "stackTrace"}));
    EXPECT_NE(record["exception"].get<std::string>().find("install referrer"), std::string::npos);
}

TEST_F(Attribution, AnSdkWithoutAnIdIsLoggedAndTheRawAttributionCarriesTheStoredOne) {
    Document("\"adjust_id\": \"" + AdjustToken + "\"");
    native.attribution.adid = "";
    // Set before Run, which keeps the store, so the id is there as if an earlier run had saved it.
    PlayerPrefs::SetString("halvane_externalDeviceId", "kept-id");
    Run();
    EXPECT_TRUE(h.log->Contains("Failed to retrieve the attribution device id"));
    ASSERT_EQ(SentNamed("conversion_data").size(), 1u);
    EXPECT_EQ(Context(SentNamed("conversion_data")[0])["adid"], "kept-id");
}

TEST_F(Attribution, NoAttributionFromTheSdkIsLoggedAndTheStoredIdentityStays) {
    Document("\"adjust_id\": \"" + AdjustToken + "\"");
    // With the record empty the SDK has no answer at all, which differs from an answer with empty
    // fields: the source stored earlier must stay.
    native.attribution.record.reset();
    PlayerPrefs::SetString("halvane_source", "Bone Ads");
    Run();
    EXPECT_TRUE(h.log->Contains("No attribution from the attribution SDK"));
    EXPECT_TRUE(SentNamed("conversion_data").empty());
    EXPECT_EQ(PlayerPrefs::GetString("halvane_source"), "Bone Ads");
}

}  // namespace
