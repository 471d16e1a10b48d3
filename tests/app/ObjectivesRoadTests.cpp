/*
 * Runs the game as a separate process on a temporary data folder and follows its objectives
 * through the log and the saved player record. A test may store a record before the run; the game
 * picks it up from the folder, and the test reads the folder again afterwards. The log shows what
 * happened during a run, the record what outlives it. The store is opened and closed around each
 * access, so the test does not hold it while the game runs.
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

const std::string kDemoScript = std::string(BONEHOLD_CONTENT) + "/demo/main_road.jsonl";

// The main road's objectives: the wood objective stands first, counts the road's gathering and is claimed
// from the card, which holds for the next run; the level objective follows the field's upgrade.
class ObjectivesRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the folders of tests running side by side apart.
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-objectives-road-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, and a record left by an interrupted run would make the new
        // game start half finished.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    RunResult Run(bool withInput) {
        return RunGameProcess("--headless --seconds 240 --log-level debug --seed 1 --data-dir " + dir.string() +
                              (withInput ? " --input " + kDemoScript : ""));
    }
    void StorePlayer(const std::string& record) {
        Engine::PlayerPrefs::Open(dir.string());
        Engine::PlayerPrefs::SetString("PLAYER_DATA", record);
        // The record has to be on disk before the game starts, since the two processes share
        // nothing but the folder.
        Engine::PlayerPrefs::Save();
        Engine::PlayerPrefs::Close();
    }
    nlohmann::json StoredPlayer() {
        Engine::PlayerPrefs::Open(dir.string());
        // Without a stored record this parses to an empty object, so later value() lookups give
        // their defaults.
        auto record = nlohmann::json::parse(Engine::PlayerPrefs::GetString("PLAYER_DATA", "{}"));
        Engine::PlayerPrefs::Close();
        return record;
    }
    std::filesystem::path dir;
};

TEST_F(ObjectivesRoad, AfterTheFieldsUpgradeTheLevelObjectiveStartsAndReportsLevelOne) {
    // Two objectives are already done, so the next one to start is the third, index 2 counted from
    // zero.
    StorePlayer(R"({"completedObjectives":["gather_wood_1","upgrade_pumpkin_field_1"],"level":1})");
    RunResult run = Run(true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Objectives: started win_battles_1 (index 2)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Analytics: level_start 1"), std::string::npos) << run.output;
}

TEST_F(ObjectivesRoad, ANewGamesWoodObjectiveCountsTheRoadsGatheringAndItsClaimHoldsInTheNextRun) {
    RunResult first = Run(true);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("Objectives: started gather_wood_1 (index 0)"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Objectives: completed gather_wood_1"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Objectives: claimed gather_wood_1"), std::string::npos) << first.output;
    const nlohmann::json player = StoredPlayer();
    const auto completed = player.value("completedObjectives", nlohmann::json::array());
    // Reading element 0 of an empty const array is undefined in the JSON library, so an empty list
    // must stop the test here.
    ASSERT_FALSE(completed.empty()) << player.dump();
    EXPECT_EQ(completed[0], "gather_wood_1") << player.dump();

    // The claimed objective is not started again: the next run goes on from the saved list.
    RunResult second = Run(false);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output.find("Objectives: started gather_wood_1"), std::string::npos) << second.output;
    // The second run gets no input, so the list must come back equal, with nothing lost and
    // nothing added.
    EXPECT_EQ(StoredPlayer().value("completedObjectives", nlohmann::json::array()), completed);
}

} // namespace
