/*
 * Starts the game from a save written by the test, plays a scripted visit to the base, and checks
 * both the log and the save left behind. The preferences store is shared through the data folder:
 * the test writes and closes it before the run, and opens it again only after the game has exited.
 * The log shows the recruiting and the order in which controls were switched, and the save shows
 * what was built.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/PlayerPrefs.h"

namespace {

using TestSupport::RunGameProcess;
using TestSupport::RunResult;

// Back from the first battle at player level 2 with wood and stone to spend: buy the military area,
// build the spearmen barracks, wait, build the shrine and walk on once its cinematic is over.
const std::string kDemoScript = std::string(BONEHOLD_CONTENT) + "/demo/base_areas.jsonl";

class BaseAreasRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-base-areas-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Engine::PlayerPrefs::Open(dir.string());
        Engine::PlayerPrefs::SetString("GENERAL_DATA", R"({"scenarioIndex":2})");
        Engine::PlayerPrefs::SetString(
            "PLAYER_DATA", R"({"completedObjectives":["gather_wood_1","upgrade_pumpkin_field_1","win_battles_1"],"level":2})");
        Engine::PlayerPrefs::SetString("INVENTORY_DATA", R"({"stone":200,"wood":200})");
        // Save and Close come before the game is started, so it finds these records on disk.
        Engine::PlayerPrefs::Save();
        Engine::PlayerPrefs::Close();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    nlohmann::json StoredBase() {
        Engine::PlayerPrefs::Open(dir.string());
        // With no stored base this parses "{}", which makes each level lookup return 0 and fail
        // its check with the empty record printed.
        auto record = nlohmann::json::parse(Engine::PlayerPrefs::GetString("BASE_SAVE_KEY", "{}"));
        Engine::PlayerPrefs::Close();
        return record;
    }

    std::filesystem::path dir;
};

int Level(const nlohmann::json& base, const char* index) {
    // A building without an entry counts as level 0. The index is a string because the map is a
    // JSON object keyed by text.
    if (!base.contains("buildingMap") || !base["buildingMap"].contains(index)) return 0;
    return base["buildingMap"][index].value("lvl", 0);
}

TEST_F(BaseAreasRun, BuysTheAreaRecruitsTheBarracksAndGivesControlsBackAfterTheShrinesCinematic) {
    RunResult run = RunGameProcess("--headless --seconds 60 --log-level debug --seed 1 --clock 1767000000 --input " +
                                   kDemoScript + " --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Recruiting: Recruited pikeman (2/2)"), std::string::npos) << run.output;

    const nlohmann::json base = StoredBase();
    EXPECT_GE(Level(base, "401"), 1) << base.dump();
    EXPECT_GE(Level(base, "500"), 1) << base.dump();
    EXPECT_GE(Level(base, "2"), 1) << base.dump();

    // Searching from the end gives the last time the controls went off; that there was one at all
    // is asserted first.
    const size_t shrineBuilt = run.output.rfind("Controls: controls off");
    ASSERT_NE(shrineBuilt, std::string::npos) << "the cinematic takes the controls";
    // The shared beginning "Controls: controls o" matches both "on" and "off", so this finds the
    // last switch of either kind. Comparing 21 characters then tells them apart: an "off" line
    // would give "Controls: controls of" and fail.
    const size_t last = run.output.rfind("Controls: controls o");
    EXPECT_EQ(run.output.compare(last, 21, "Controls: controls on"), 0) << "the cinematic gives them back";
    EXPECT_GT(last, shrineBuilt);
    // The creature's emerge calls its loot thrower; a call nobody takes is a broken scene.
    EXPECT_EQ(run.output.find("has no receiver"), std::string::npos) << run.output;
}

} // namespace
