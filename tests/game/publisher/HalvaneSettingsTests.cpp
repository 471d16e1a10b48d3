/*
 * Checks the settings file that backs up the preferences. At start-up a cleared store is refilled
 * from the file, an intact store takes precedence over it, and an unreadable file leads to a new
 * identifier. Saving flushes the preferences and replaces the file through a temporary one. Files
 * and preferences must be prepared before the start or the save that reads them.
 */
#include "game/publisher/HalvaneManager.h"

#include "engine/platform/DataFiles.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "game/publisher/HalvaneSavedSettings.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Engine::PlayerPrefs;
using HalvaneSpace::HalvaneManager;
using HalvaneSpace::HalvaneSavedSettings;

// Counts log entries, not occurrences: an entry that holds the text twice adds 1. This lets a test
// demand exactly one report where a plain search would accept repeats.
size_t CountContaining(const Engine::MemorySink& log, const std::string& text) {
    size_t n = 0;
    for (const auto& entry : log.entries) n += entry.message.find(text) != std::string::npos;
    return n;
}

class HalvaneSettingsFile : public PublisherTest::PublisherFixture {};

TEST_F(HalvaneSettingsFile, AClearedStoreTakesTheIdentityBackFromTheFile) {
    HalvaneSavedSettings saved;
    saved.deviceId = "6f1d2c3b-4a5e-4f60-8b7c-9d0e1f2a3b4c";
    saved.campaign = "Summer_Sale_2024";
    saved.level = 4;
    saved.noads = true;
    // The store is left empty and the file is written ahead of the start, so the values found
    // afterwards can have come from the file alone.
    WriteFile("HalvaneSettings.json", saved.ToJson());
    StartAndWait();

    EXPECT_EQ(PlayerPrefs::GetString("halvane_deviceId"), saved.deviceId);
    EXPECT_EQ(PlayerPrefs::GetString("halvane_campaign"), "Summer_Sale_2024");
    EXPECT_EQ(PlayerPrefs::GetInt("halvane_level"), 4);
    EXPECT_EQ(HalvaneManager::deviceId, saved.deviceId);
    EXPECT_EQ(HalvaneManager::campaign, "Summer_Sale_2024");
    EXPECT_TRUE(HalvaneManager::noAds);
}

TEST_F(HalvaneSettingsFile, AnIntactStoreWinsAndTheNextSaveRewritesTheFile) {
    PlayerPrefs::SetString("halvane_deviceId", "stored-id");
    PlayerPrefs::SetString("halvane_campaign", "stored-campaign");
    HalvaneSavedSettings other;
    other.deviceId = "file-id";
    other.campaign = "file-campaign";
    WriteFile("HalvaneSettings.json", other.ToJson());
    StartAndWait();

    EXPECT_EQ(HalvaneManager::deviceId, "stored-id");
    EXPECT_EQ(HalvaneManager::campaign, "stored-campaign");
    // Start-up leaves the differing file untouched. It changes at the explicit save below, which
    // writes the store's values over it.
    EXPECT_EQ(ReadFile("HalvaneSettings.json"), other.ToJson());

    HalvaneManager::SaveSettings();
    auto rewritten = HalvaneSavedSettings::FromJson(ReadFile("HalvaneSettings.json"));
    ASSERT_TRUE(rewritten) << rewritten.error();
    EXPECT_EQ(rewritten->deviceId, "stored-id");
    EXPECT_EQ(rewritten->campaign, "stored-campaign");
}

TEST_F(HalvaneSettingsFile, AFileThatIsNotJsonIsOneErrorAndANewIdentifierIsMade) {
    // The string is never closed, so parsing fails as a whole and no part of the identifier is
    // taken over.
    WriteFile("HalvaneSettings.json", "{\"deviceId\": \"cut off");
    StartAndWait();

    EXPECT_EQ(CountContaining(*h.log, "Error loading settings from JSON: "), 1u);
    EXPECT_EQ(HalvaneManager::deviceId, Engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_TRUE(HalvaneManager::initialized);
}

TEST_F(HalvaneSettingsFile, SavingWritesAsideAndRenamesOverTheOldFile) {
    WriteFile("HalvaneSettings.json", "old");
    PlayerPrefs::SetString("halvane_deviceId", "new-id");
    std::string seenTemp;
    std::string targetBeforeRename;
    // The hook runs when the temporary file exists but has not yet replaced the target, which is
    // the moment to see that the old content is still in place.
    Engine::DataFiles::SetBeforeRenameHookForTests([&](const std::string& tempPath) {
        seenTemp = tempPath;
        targetBeforeRename = ReadFile("HalvaneSettings.json");
    });
    HalvaneManager::SaveSettings();
    // The hook holds references to local variables of this test and must be removed before they go
    // out of scope.
    Engine::DataFiles::SetBeforeRenameHookForTests({});

    const std::filesystem::path temp(seenTemp);
    // The temporary file lies in the same directory as the target, so the rename does not have to
    // cross file systems.
    EXPECT_EQ(temp.parent_path(), dataDir);
    EXPECT_NE(temp.filename(), "HalvaneSettings.json");
    EXPECT_EQ(targetBeforeRename, "old");
    EXPECT_NE(ReadFile("HalvaneSettings.json").find("\"deviceId\":\"new-id\""), std::string::npos);
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
}

TEST_F(HalvaneSettingsFile, AFailedWriteIsLoggedAndTheStoreIsAlreadyFlushed) {
    // A directory under the file's name cannot be replaced by a file, which makes the write fail.
    // The preferences must be flushed regardless, so they do not depend on the file.
    std::filesystem::create_directory(dataDir / "HalvaneSettings.json");
    PlayerPrefs::SetString("halvane_deviceId", "new-id");
    HalvaneManager::SaveSettings();

    EXPECT_EQ(CountContaining(*h.log, "Setting save exception: "), 1u);
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
}

TEST(HalvaneSavedSettings, ReadsBackWhatItWritesAndKeepsDefaultsForMissingMembers) {
    HalvaneSavedSettings s;
    s.deviceId = "id";
    s.sourceAppId = "app";
    // 12.5 is exact in binary, so its text form reads back without a rounding difference.
    s.offlineTime = 12.5f;
    s.stage = 3;
    s.trackingPopupShown = true;
    auto back = HalvaneSavedSettings::FromJson(s.ToJson());
    ASSERT_TRUE(back) << back.error();
    // Comparing the two texts covers the members left at their defaults as well as those set
    // above.
    EXPECT_EQ(back->ToJson(), s.ToJson());

    auto partial = HalvaneSavedSettings::FromJson(R"({"campaign": "c"})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->campaign, "c");
    EXPECT_EQ(partial->level, 0);
    // A missing member keeps its default, but a member of the wrong type or a root that is not an
    // object makes the whole read fail.
    EXPECT_FALSE(HalvaneSavedSettings::FromJson(R"({"level": "four"})"));
    EXPECT_FALSE(HalvaneSavedSettings::FromJson("[1]"));
}

}  // namespace
