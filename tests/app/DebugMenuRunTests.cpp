/*
 * Plays a key script against the built game in a child process, then judges the run by what it
 * left on disk: the saved inventory and the interface dump. Run has to come first in a case,
 * because Inventory and MenuLabels read the files that it writes. The two cases use the same
 * script and differ only in the --debug-menu switch, so the difference in results comes from that
 * switch.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"

namespace {

using TestSupport::RunGameProcess;
using TestSupport::RunResult;

// The debug key script (R at 5 s, Tab at 6 s) on an empty data folder, with or without the menu.
class DebugMenuRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes running side by side out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-debug-menu-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an interrupted run with the same process id would otherwise bring old
        // saves along.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The text in extra is glued straight onto the dump path, so it must be empty or start with a
    // space. Ten seconds leave four for the effects of the last key at 6 s.
    RunResult Run(const std::string& extra) {
        return RunGameProcess("--headless --seconds 10 --seed 1 --clock 1767000000 --input " +
                              std::string(BONEHOLD_CONTENT) + "/demo/debug_keys.jsonl --data-dir " +
                              (dir / "data").string() + " --ui-dump " + (dir / "ui.jsonl").string() + extra);
    }
    std::string Inventory() {
        Engine::PlayerPrefs::Open((dir / "data").string());
        // The fallback is neither "{}" nor valid JSON, so a key that was never written cannot pass
        // for an empty inventory in either case.
        std::string text = Engine::PlayerPrefs::GetString("INVENTORY_DATA", "<missing>");
        Engine::PlayerPrefs::Close();
        return text;
    }
    // The debug panel's row labels as the dump lists them, and whether any panel object is listed.
    std::vector<std::string> MenuLabels(bool& panelListed) {
        std::vector<std::string> labels;
        panelListed = false;
        std::ifstream in(dir / "ui.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            const std::string path = j.value("path", "");
            if (path.find("DebugCanvas") != std::string::npos) panelListed = true;
            const std::string rows = "/DebugPanel/Viewport/Items/";
            auto at = path.find(rows);
            if (at == std::string::npos || !j.contains("text")) continue;
            // What remains starts at the row's name. "Row/Label" has one slash, so the first and
            // last slash coincide and the label counts; "Row/Button/Label" has two and is skipped.
            // Rows whose label is inactive are skipped as well.
            const std::string rest = path.substr(at + rows.size());
            // A row's own label, not the glyphs of its buttons.
            if (rest.find('/') == rest.rfind('/') && rest.ends_with("/Label") && j.value("active", false))
                labels.push_back(j["text"].get<std::string>());
        }
        return labels;
    }

    std::filesystem::path dir;
};

TEST_F(DebugMenuRun, WithTheMenuRAddsAHundredOfEachTypeAndTabOpensTheBaseMenu) {
    RunResult run = Run(" --debug-menu");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    const auto inventory = nlohmann::json::parse(Inventory());
    const nlohmann::json expected = {{"bone", 100},     {"gold", 100},    {"wood", 100},
                                     {"stone", 100},    {"pumpkin", 100}, {"mushroom", 100},
                                     {"fireSkull", 100}, {"chickenRoast", 100}};
    // Comparing whole objects also fails on an extra resource type, not just on a wrong amount.
    EXPECT_EQ(inventory, expected);

    bool listed = false;
    EXPECT_EQ(MenuLabels(listed),
              (std::vector<std::string>{"Restart", "Show Fps", "Debug Win Combat", "Level: 1", "Player XP",
                                        "Set Level", "Add 100 Resources", "Resource: Bone", "Amount",
                                        "Set Resource Amount", "Clear Resource Inventory",
                                        "Complete All Objectives", "Skip Ads (Give Reward)", "Force No Ads"}));
}

TEST_F(DebugMenuRun, WithoutTheMenuTheKeysDoNothingAndNoPanelExists) {
    RunResult run = Run("");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Inventory(), "{}");
    // Starts as true so that the check below passes only because MenuLabels has set it to false.
    bool listed = true;
    EXPECT_TRUE(MenuLabels(listed).empty());
    EXPECT_FALSE(listed);
}

}  // namespace
