/*
 * Prepares a save, plays the base in a child process and reads back three traces of the run: the
 * saved records, the log and the interface dump. Store must come before Run, and Widget and Stored
 * after it. The saves and ui.json lie in the same folder, which is wiped for each case. The first
 * two cases start from the same save and differ in the input script, so what changes between them
 * comes from the Continue tap.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/platform/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::RunGameProcess;
using TestSupport::RunResult;

const std::string kDemos = std::string(BONEHOLD_CONTENT) + "/demo/";

// Runs of the base that open with the level-up panel or go through the popups, read from the store,
// the log and the interface dump.
class LevelUpRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bonehold-level-up-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Closes the store again, since the game opens the same folder in its own process.
    void Store(const char* key, const std::string& record) {
        Engine::PlayerPrefs::Open(dir.string());
        Engine::PlayerPrefs::SetString(key, record);
        Engine::PlayerPrefs::Save();
        Engine::PlayerPrefs::Close();
    }
    nlohmann::json Stored(const char* key) {
        Engine::PlayerPrefs::Open(dir.string());
        // A key that is not there reads as an empty object, so callers can use value() with a
        // default.
        auto record = nlohmann::json::parse(Engine::PlayerPrefs::GetString(key, "{}"));
        Engine::PlayerPrefs::Close();
        return record;
    }
    RunResult Run(const std::string& extra) {
        return RunGameProcess("--headless --seed 1 --log-level debug --data-dir " + dir.string() + " " + extra);
    }
    // The dumped widget at this path; null when the dump lacks it.
    nlohmann::json Widget(const std::string& path) {
        std::ifstream in(dir / "ui.json");
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            auto widget = nlohmann::json::parse(line);
            if (widget.value("path", std::string()) == path) return widget;
        }
        // Becomes a JSON null, which callers test with is_null() before they read fields.
        return nullptr;
    }
    fs::path dir;
};

// Two won battles are stored as scenario index 3: 140 + 155 = 295 experience, past 255 and short of
// 435, so the panel shows level 3.
TEST_F(LevelUpRun, TwoWonBattlesOpenThePanelAtLevelThreeAndHoldTheControlsUntilContinue) {
    Store("GENERAL_DATA", R"({"scenarioIndex":3})");
    RunResult run = Run("--seconds 12 --ui-dump " + (dir / "ui.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The log must not show the controls being given back even once, as the panel is never
    // dismissed in this run.
    EXPECT_EQ(run.output.find("Controls: controls on"), std::string::npos) << run.output;
    const nlohmann::json panel = Widget("UI/PanelHolder/LevelUpPanel");
    ASSERT_FALSE(panel.is_null());
    EXPECT_EQ(panel.value("active", false), true);
    const nlohmann::json level = Widget("UI/PanelHolder/LevelUpPanel/LevelText");
    ASSERT_FALSE(level.is_null());
    EXPECT_EQ(level.value("text", std::string()), "3");
    // Only GENERAL_DATA was stored beforehand, so level and experience in this record were worked
    // out and saved by the run.
    const nlohmann::json player = Stored("PLAYER_DATA");
    EXPECT_EQ(player.value("level", 0), 3) << player.dump();
    EXPECT_EQ(player.value("xp", 0), 295) << player.dump();
}

TEST_F(LevelUpRun, TheContinueTapClosesThePanelAndGivesTheControlsBack) {
    Store("GENERAL_DATA", R"({"scenarioIndex":3})");
    RunResult run = Run("--seconds 12 --input " + kDemos + "level_up.jsonl --ui-dump " + (dir / "ui.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Controls: controls on"), std::string::npos) << run.output;
    // The default is true, so a panel without an "active" field does not count as closed.
    EXPECT_EQ(Widget("UI/PanelHolder/LevelUpPanel").value("active", true), false);
}

TEST_F(LevelUpRun, ThePopupsDemoEndsByExitBeforeItsTimeAndKeepsTheMusicSwitchInMemory) {
    RunResult run = Run("--seconds 30 --input " + kDemos + "popups.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t stopped = run.output.find("App: stopped after ");
    ASSERT_NE(stopped, std::string::npos) << run.output;
    // The searched text is 19 characters long, so the stream starts at the frame count that
    // follows it.
    std::istringstream frames(run.output.substr(stopped + 19));
    int count = 0;
    frames >> count;
    EXPECT_GT(count, 0);
    // Thirty seconds at 60 frames each make 1800 frames; fewer means that the demo's exit ended
    // the run, not the time limit.
    EXPECT_LT(count, 30 * 60) << run.output;
    // The run leaves no "musicOn" in the saved settings, though its demo works the switch.
    EXPECT_FALSE(Stored("SETTINGS_DATA").contains("musicOn")) << Stored("SETTINGS_DATA").dump();
}

} // namespace
