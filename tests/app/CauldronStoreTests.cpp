/*
 * Runs the game on a data folder and checks the storages, buildings and inventory it saves. One
 * test plants an oversized storage count and expects the saved amount to be brought within
 * capacity; the other starts from an empty folder and plays the main road script. In both, the
 * preferences are closed before the game starts and reopened after it has ended.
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

class CauldronStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-cauldron-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(CauldronStore, AHugeSavedChickenCountStartsNormallyAndIsSavedWithinThePileCapacity) {
    Engine::PlayerPrefs::Open(dir.string());
    // Storage 1002 starts with 1000000 units, far above the 6 accepted at the end, and building
    // 100 is already at level 1.
    Engine::PlayerPrefs::SetString(
        "BASE_SAVE_KEY",
        R"({"buildingMap":{"100":{"index":100,"lvl":1}},"storageMap":{"1002":{"index":1002,"storage":1000000}}})");
    Engine::PlayerPrefs::Save();
    Engine::PlayerPrefs::Close();

    RunResult run = RunGameProcess("--headless --seconds 3 --seed 1 --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The excess has to be reported in the log as well as corrected.
    EXPECT_NE(run.output.find("Storage 1002 was saved with 1000000 units"), std::string::npos) << run.output;

    Engine::PlayerPrefs::Open(dir.string());
    const auto base = nlohmann::json::parse(Engine::PlayerPrefs::GetString("BASE_SAVE_KEY", "{}"));
    Engine::PlayerPrefs::Close();
    // The record is const, and indexing a const JSON object by a missing key is not allowed, so
    // both keys are confirmed before the lookup.
    ASSERT_TRUE(base.contains("storageMap") && base["storageMap"].contains("1002")) << base.dump();
    const int saved = base["storageMap"]["1002"].value("storage", 0);
    // The exact amount is left open, since the game runs for 3 seconds after loading; any value
    // from 0 to 6 passes.
    EXPECT_GE(saved, 0);
    EXPECT_LE(saved, 6) << base.dump();
    // Correcting the storage must leave the building's saved level alone.
    EXPECT_EQ(base["buildingMap"]["100"].value("lvl", 0), 1) << base.dump();
}

// The main road goes on past the pumpkin field: wood for the cauldron, mushrooms into its pile, the
// ritual and the walk through the bone pile.
TEST_F(CauldronStore, TheMainRoadSacrificesMushroomsAndCollectsTheBones) {
    RunResult run = RunGameProcess("--headless --seconds 70.45 --seed 1 --clock 1767000000 --input " +
                                   std::string(BONEHOLD_CONTENT) + "/demo/main_road.jsonl --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Engine::PlayerPrefs::Open(dir.string());
    const auto inventory = nlohmann::json::parse(Engine::PlayerPrefs::GetString("INVENTORY_DATA", "{}"));
    const auto base = nlohmann::json::parse(Engine::PlayerPrefs::GetString("BASE_SAVE_KEY", "{}"));
    Engine::PlayerPrefs::Close();
    // An inventory without bones reads as 0 and fails; more than 3 is accepted.
    EXPECT_GE(inventory.value("bone", 0), 3) << inventory.dump();
    ASSERT_TRUE(base.contains("storageMap")) << base.dump();
    EXPECT_TRUE(base["storageMap"].contains("1001")) << base.dump();
    EXPECT_TRUE(base["storageMap"].contains("1003")) << base.dump();
    EXPECT_EQ(base["buildingMap"]["100"].value("lvl", 0), 1) << base.dump();
}

} // namespace
