/*
 * Checks where the remote configuration comes from when no backend answers, and how overrides
 * change the ad timings afterwards. The RemoteConfigLocal tests place a cached copy in the data
 * folder or a packaged one under content/resources, then load through start-up or by calling
 * LoadLocalGameConfig directly. The RemoteOverrides tests skip loading and apply country tiers,
 * campaign keywords or level tokens to the built-in records. Results land in statics of
 * HalvaneRemoteConfig and HalvaneManager, which the base fixture resets around each test.
 */
#include "game/publisher/HalvaneRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"
#include "engine/scene/World.h"
#include "game/publisher/HalvaneManager.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using HalvaneSpace::AdsAdditionalSettings;
using HalvaneSpace::AttributionLevelEndTokens;
using HalvaneSpace::HalvaneManager;
using HalvaneSpace::HalvaneRemoteConfig;
using HalvaneSpace::Json;

// Malformed text throws from parse. A well-formed document with a wrongly typed campaign passes
// through here and is refused only when the overrides are applied.
AdsAdditionalSettings Overrides(const std::string& text) {
    return AdsAdditionalSettings::FromJson(Json::parse(text));
}

class RemoteConfigLocal : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        // A content folder without packaged resources unless a test writes one.
        contentDir = dataDir / "content";
        std::filesystem::create_directories(contentDir / "resources");
        // The content folder sits inside the temporary data folder, so the base TearDown deletes
        // it too. The cache is looked up in the data folder itself, which keeps the two sources
        // apart.
        Engine::Application::SetDataPath(contentDir.string());
    }
    std::filesystem::path contentDir;
};

TEST_F(RemoteConfigLocal, WithoutBackendCacheOrPackagedCopyTheBuiltInRecordsStayAndOnlyAWarningIsLogged) {
    ASSERT_GE(StartAndWait(), 0);

    EXPECT_TRUE(HalvaneRemoteConfig::initialized);
    // The status names the tier or campaign applied last; "default" means that none was.
    EXPECT_EQ(HalvaneRemoteConfig::statusOfAdsTimeConfig, "default");
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_start, 30);
    EXPECT_TRUE(HalvaneRemoteConfig::gameInternalSettings.banner_enabled);
    EXPECT_EQ(HalvaneManager::remoteConfig.battle_xp_reward, 140);
    EXPECT_EQ(HalvaneManager::appVersion, "0.1.0");
    // The three messages follow the fallback order: the backend, then the cached copy, then the
    // packaged one. Each miss leaves the records as they were.
    EXPECT_TRUE(h.log->Contains("[REMOTECONFIG] 1st remote config error: no backend address set"));
    EXPECT_TRUE(h.log->Contains("Local GameConfig for version 0.1.0 not found"));
    EXPECT_TRUE(h.log->Contains("Embedded GameConfig for version 0.1.0 not found"));
    EXPECT_EQ(h.log->Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(h.log->Count(Engine::LogType::Exception), 0u);
}

TEST_F(RemoteConfigLocal, ThePackagedCopyIsTakenWhenNothingIsCached) {
    // Both copies share the name GameConfig_, game id, underscore, application version. The stream
    // is a temporary, so the file is closed before the load.
    std::ofstream(contentDir / "resources" / ("GameConfig_" + PublisherTest::GameId + "_0.1.0"))
        << R"({"game_config": {"battle_xp_reward": 200}, "ad_internals": {"banner_id": "packaged"}, "gdpr": " TRUE "})";
    HalvaneRemoteConfig::LoadLocalGameConfig(PublisherTest::GameId, "0.1.0");

    EXPECT_EQ(HalvaneManager::remoteConfig.battle_xp_reward, 200);
    EXPECT_EQ(HalvaneRemoteConfig::adsInternalSettings.banner_id, "packaged");
    // The flag arrives as text here: " TRUE " counts as true despite its spaces and capitals.
    EXPECT_TRUE(HalvaneRemoteConfig::gdpr);
    // The document has no version member, so the field stays empty instead of taking 0.1.0 from
    // the file name.
    EXPECT_TRUE(HalvaneRemoteConfig::version.empty());
}

TEST_F(RemoteConfigLocal, ACachedSectionMemberOfTheWrongTypeIsLoggedAndTheRestApplies) {
    // Three cases in one section: a text where a flag belongs, a correct flag, and a correct flag
    // whose name differs in letter case.
    WriteFile("GameConfig_" + PublisherTest::GameId + "_0.1.0",
              R"({"internals": {"banner_enabled": "yes", "offline_time_enabled": true, "Events_Disable_All": true},
                  "debug": true})");
    HalvaneRemoteConfig::LoadLocalGameConfig(PublisherTest::GameId, "0.1.0");

    // True is the built-in value, kept because "yes" was skipped. It does not mean that the text
    // was read as true.
    EXPECT_TRUE(HalvaneRemoteConfig::gameInternalSettings.banner_enabled);
    EXPECT_TRUE(HalvaneRemoteConfig::gameInternalSettings.offline_time_enabled);
    EXPECT_TRUE(HalvaneRemoteConfig::gameInternalSettings.events_disable_all);
    EXPECT_TRUE(HalvaneRemoteConfig::debug);
    EXPECT_TRUE(h.log->Contains("\"banner_enabled\""));
    EXPECT_EQ(h.log->Count(Engine::LogType::Error), 1u);
}

TEST_F(RemoteConfigLocal, ACacheThatIsNotJsonIsLoggedAndChangesNothing) {
    // The object is cut off after its first key, so parsing fails before any section is applied.
    WriteFile("GameConfig_" + PublisherTest::GameId + "_0.1.0", "{\"internals\": ");
    HalvaneRemoteConfig::LoadLocalGameConfig(PublisherTest::GameId, "0.1.0");
    EXPECT_TRUE(h.log->Contains("LoadLocalGameConfig Resources exception: "));
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_start, 30);
}

TEST_F(RemoteConfigLocal, TheCacheIsWrittenAsideAndRenamedUnderTheApplicationsVersion) {
    std::string temp;
    // The hook receives the path that is about to be renamed. It refers to a local variable, so it
    // is removed again before the test returns.
    Engine::DataFiles::SetBeforeRenameHookForTests([&temp](const std::string& path) { temp = path; });
    HalvaneRemoteConfig::EmbedConfig("{\"version\": \"1.2.3\"}", PublisherTest::GameId);
    Engine::DataFiles::SetBeforeRenameHookForTests({});

    // The name takes the application's 0.1.0 and not the document's 1.2.3, because loading looks
    // the file up by application version.
    EXPECT_EQ(ReadFile("GameConfig_" + PublisherTest::GameId + "_0.1.0"), "{\"version\": \"1.2.3\"}");
    EXPECT_FALSE(temp.empty());
    EXPECT_NE(std::filesystem::path(temp).filename(), "GameConfig_" + PublisherTest::GameId + "_0.1.0");
}

class RemoteOverrides : public PublisherTest::PublisherFixture {};

TEST_F(RemoteOverrides, TheFirstMatchingTierWinsAndChangesOnlyItsOwnMembers) {
    HalvaneRemoteConfig::adsConfig.after_rewarded = 45;
    HalvaneRemoteConfig::UpdateCountryTimeSettings(Overrides(R"({"countries": [
        {"id": "t1", "countries": ["US"], "after_start": 60},
        {"id": "t2", "countries": ["us", "CA"], "after_start": 90, "after_rewarded": 10}]})"),
                                                   "us");
    // Both tiers match "us" in any letter case, but t1 comes first. after_start becomes 60 and not
    // 90, and after_rewarded keeps 45 because t1 does not name it and t2 is never applied.
    EXPECT_EQ(HalvaneRemoteConfig::statusOfAdsTimeConfig, "t1");
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_start, 60);
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_rewarded, 45);
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.between_interstitial, 35);

    HalvaneRemoteConfig::UpdateCountryTimeSettings(Overrides(R"({"countries": [{"id": "t3", "countries": ["us"]}]})"),
                                                   "");
    // The second call applies no tier, and the status keeps the earlier one instead of falling
    // back to "default".
    EXPECT_EQ(HalvaneRemoteConfig::statusOfAdsTimeConfig, "t1");
}

TEST_F(RemoteOverrides, EveryMatchingCampaignKeywordAppliesInDocumentOrder) {
    HalvaneRemoteConfig::UpdateCampaignTimeSettings(Overrides(R"({"campaigns": [
        {"summer": [{"after_start": 50, "after_rewarded": 20}, {"disabel_banner": true}],
         "winter": [{"after_start": 5}],
         "sale": [{"after_start": 70, "between_interstitial": 1}]}]})"),
                                                    "Summer_Sale_2024");
    // A keyword matches when the campaign name contains it in any letter case, so summer and sale
    // apply and winter does not. Sale comes later: it raises after_start from 50 to 70 and leaves
    // the 20 set by summer. In alphabetical order summer would come last and after_start would end
    // at 50.
    EXPECT_EQ(HalvaneRemoteConfig::statusOfAdsTimeConfig, "sale");
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_start, 70);
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_rewarded, 20);
    // This member stands in the second object of summer's list, so the list is applied to its end.
    EXPECT_TRUE(HalvaneRemoteConfig::adsConfig.disabel_banner);
    // A campaign's gap between interstitials is read and applied by nothing.
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.between_interstitial, 35);
}

TEST_F(RemoteOverrides, ACampaignValueThatIsNotAListStopsThereAndIsReportedAsAnException) {
    const AdsAdditionalSettings settings = Overrides(R"({"campaigns": [
        {"summer": [{"after_start": 50}], "sale": {"after_start": 70}, "2024": [{"after_rewarded": 1}]}]})");
    // Guard catches what the update throws and logs it as an exception, so the test can go on to
    // inspect the partly applied state.
    Engine::World::Guard("attribution", [&] { HalvaneRemoteConfig::UpdateCampaignTimeSettings(settings, "Summer_Sale_2024"); });

    EXPECT_EQ(h.log->Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(h.log->Contains("campaign \"sale\" is not a list"));
    // Nothing is rolled back: summer's 50 stays. The keyword 2024 also matches but stands after
    // the bad entry, so its after_rewarded of 1 is never applied.
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_start, 50);
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_rewarded, 45);
    EXPECT_EQ(HalvaneRemoteConfig::statusOfAdsTimeConfig, "summer");
}

TEST_F(RemoteOverrides, LevelEndTokensNeedANumberAndExactlyOneColon) {
    HalvaneRemoteConfig::gameSettings.adjust_level_end_tokens =
        std::vector<std::string>{"5:tokA", "x:tokB", "7:a:b", "10:tokC"};
    HalvaneRemoteConfig::ParseAttributionLevelEndTokens();
    // "x:tokB" has no number and "7:a:b" has two colons, so both are dropped. The others keep
    // their order.
    EXPECT_EQ(HalvaneRemoteConfig::GetParsedTokens(),
              (std::vector<AttributionLevelEndTokens>{{5, "tokA"}, {10, "tokC"}}));
}

TEST(RemoteConfigUrl, QueryValuesAreEscapedLikeDataStrings) {
    // A space becomes %20 and not a plus sign. Letters, digits, hyphen, dot, underscore and tilde
    // pass unchanged.
    EXPECT_EQ(HalvaneRemoteConfig::EscapeDataString("a b&c"), "a%20b%26c");
    EXPECT_EQ(HalvaneRemoteConfig::EscapeDataString("0.1.0-x_y~"), "0.1.0-x_y~");
    EXPECT_EQ(HalvaneRemoteConfig::EscapeDataString("=/?%"), "%3D%2F%3F%25");
}

}  // namespace
