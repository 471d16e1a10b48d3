/*
 * Loads the packaged publisher settings and project file, builds the configuration file name from
 * the two, and parses that file into the remote configuration type. Each stage feeds the next, so
 * fatal assertions stop the test before a failed result is used. A log capture covers the whole
 * run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "game/publisher/HalvaneRemoteJSONConfig.h"
#include "game/publisher/PublisherSettings.h"
#include "tests/support/CapturedLog.h"

namespace {

std::string Content() {
    const char* source = std::getenv("BONEHOLD_SOURCE_DIR");
    return std::string(source ? source : ".") + "/content";
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that can't be opened yields an empty string here, not an error.
    text << in.rdbuf();
    return text.str();
}

TEST(PackagedConfig, TheBuildSettingsHoldAndAConfigurationIsPackagedForTheProjectVersion) {
    TestSupport::CapturedLog log;
    auto settings = HalvaneSpace::PublisherSettings::Load(Content() + "/publisher.json");
    ASSERT_TRUE(settings) << settings.error();
    auto project = Engine::Application::ParseProject(Read(Content() + "/project.json"), "project.json");
    ASSERT_TRUE(project) << project.error();

    // Game id "g" with version "1.2" gives "GameConfig_g_1.2", with no extension. Changing the
    // project version therefore requires a file packaged under the new name.
    const auto path = std::filesystem::path(Content()) / "resources" /
                      ("GameConfig_" + settings->gameId + "_" + project->version);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const auto document = HalvaneSpace::Json::parse(Read(path));
    const auto config = HalvaneSpace::HalvaneRemoteJSONConfig::FromJson(document);
    EXPECT_TRUE(config.game_config.has_value());
    ASSERT_TRUE(config.ad_internals.has_value());
    EXPECT_FALSE(config.ad_internals->interstitial_id.empty());
    EXPECT_FALSE(config.ad_internals->rewarded_id.empty());
    EXPECT_FALSE(config.ad_internals->banner_id.empty());
    // The capture was set up before the first load, so an entry logged at any stage fails the
    // test.
    EXPECT_TRUE(log.sink->entries.empty());
}

}  // namespace
