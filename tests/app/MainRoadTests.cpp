#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/PlayerPrefs.h"

namespace {

using TestSupport::RunGameProcess;
using TestSupport::RunResult;

// The scripted walk: tree, rock, then the pumpkin field's area until it is built, then out of it.
const std::string kDemoScript = std::string(BONEHOLD_CONTENT) + "/demo/main_road.jsonl";

struct SavedRecords {
    nlohmann::json inventory;
    nlohmann::json base;
};

SavedRecords ReadRecords(const std::filesystem::path& dir) {
    Engine::PlayerPrefs::Open(dir.string());
    SavedRecords records;
    records.inventory = nlohmann::json::parse(Engine::PlayerPrefs::GetString("INVENTORY_DATA", "{}"));
    records.base = nlohmann::json::parse(Engine::PlayerPrefs::GetString("BASE_SAVE_KEY", "{}"));
    Engine::PlayerPrefs::Close();
    return records;
}

int Count(const nlohmann::json& inventory, const char* resource) {
    return inventory.value(resource, 0);
}

// The first building of the base; null when the record holds none.
const nlohmann::json* FirstBuilding(const nlohmann::json& base) {
    if (!base.contains("buildingMap") || !base["buildingMap"].contains("1")) return nullptr;
    return &base["buildingMap"]["1"];
}

// What the building still asks for, all resources together.
int StillRequired(const nlohmann::json& building) {
    int sum = 0;
    for (const auto& entry : building.value("upgradeReq", nlohmann::json::array()))
        sum += entry.value("amount", 0);
    return sum;
}

class MainRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-road-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    RunResult RunDemo() {
        return RunGameProcess("--headless --seconds 15 --seed 1 --input " + kDemoScript + " --data-dir " +
                              dir.string());
    }
    std::filesystem::path dir;
};

TEST_F(MainRoad, GathersBuildsTheFieldAndKeepsItsLevelInTheNextRun) {
    RunResult first = RunDemo();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    SavedRecords afterFirst = ReadRecords(dir);
    EXPECT_GT(Count(afterFirst.inventory, "wood"), 0) << afterFirst.inventory.dump();
    EXPECT_GT(Count(afterFirst.inventory, "stone"), 0) << afterFirst.inventory.dump();
    const nlohmann::json* built = FirstBuilding(afterFirst.base);
    ASSERT_NE(built, nullptr) << afterFirst.base.dump();
    EXPECT_EQ(built->value("index", 0), 1);
    EXPECT_GE(built->value("lvl", 0), 1) << afterFirst.base.dump();

    RunResult second = RunDemo();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    SavedRecords afterSecond = ReadRecords(dir);
    const nlohmann::json* kept = FirstBuilding(afterSecond.base);
    ASSERT_NE(kept, nullptr) << afterSecond.base.dump();
    const int levelBefore = built->value("lvl", 0);
    const int levelAfter = kept->value("lvl", 0);
    EXPECT_GE(levelAfter, levelBefore) << afterSecond.base.dump();
    // Started from scratch, the second run would build again and leave the next level's price
    // untouched; started at the saved level, it pays into that price.
    EXPECT_TRUE(levelAfter > levelBefore || StillRequired(*kept) < StillRequired(*built))
        << afterFirst.base.dump() << " then " << afterSecond.base.dump();
}

} // namespace
