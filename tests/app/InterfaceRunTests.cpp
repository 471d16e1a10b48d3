/*
 * Looks at the state of the interface at the moment a headless run ends, by reading the dump the
 * game writes. The two cases differ in the length of the run: after 3 seconds the start sequence
 * still hides the interface, after 5 it is shown.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using TestSupport::RunGameProcess;
using TestSupport::RunResult;

// A headless run of the base scene; the interface dump's lines by widget path.
class InterfaceRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-ui-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Failed runs are recorded but do not stop the function, so the caller still gets a map,
    // possibly an empty one.
    std::map<std::string, nlohmann::json> Dump(int seconds) {
        const std::filesystem::path file = dir / "ui.jsonl";
        RunResult run = RunGameProcess("--headless --seconds " + std::to_string(seconds) + " --data-dir " +
                                       (dir / "data").string() + " --ui-dump " + file.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        std::map<std::string, nlohmann::json> byPath;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json entry = nlohmann::json::parse(line);
            // If a path occurs twice, the later line replaces the earlier one.
            byPath[entry["path"].get<std::string>()] = entry;
        }
        return byPath;
    }
    std::filesystem::path dir;
};

TEST_F(InterfaceRun, TheBasePanelFillsTheScreenAboveTheBannerOnceTheLevelHasStarted) {
    auto dump = Dump(5);
    // Indexing the map with an unknown path would insert a null entry, so presence is asserted
    // before the fields are read.
    ASSERT_TRUE(dump.count("UI/PanelHolder/BasePanel"));
    const nlohmann::json& panel = dump["UI/PanelHolder/BasePanel"];
    EXPECT_TRUE(panel["active"].get<bool>());
    EXPECT_EQ(panel["alpha"].get<float>(), 1.0f);
    EXPECT_TRUE(panel["interactable"].get<bool>());
    // Compares the four numbers at once, by value, so 175 and 175.0 count as equal.
    EXPECT_EQ(panel["screen"], nlohmann::json::parse("[0, 175, 1080, 1745]"));
    EXPECT_EQ(dump["UI"]["alpha"].get<float>(), 1.0f);
    ASSERT_TRUE(dump.count("UI/BlackFade"));
    EXPECT_FALSE(dump["UI/BlackFade"]["active"].get<bool>());
}

TEST_F(InterfaceRun, TheInterfaceIsHiddenWhileTheLevelStartSequenceRuns) {
    auto dump = Dump(3);
    ASSERT_TRUE(dump.count("UI"));
    // Alpha is read on the root widget, which the panels lie under.
    EXPECT_EQ(dump["UI"]["alpha"].get<float>(), 0.0f);
    EXPECT_FALSE(dump["UI"]["interactable"].get<bool>());
}

} // namespace
