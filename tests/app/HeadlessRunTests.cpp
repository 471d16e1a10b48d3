/*
 * Starts the built game as a child process and checks its exit code, its log and the file it
 * leaves behind, for one good start and two bad ones. The exit codes tell the failures apart: 2
 * for a bad option, 1 for content that cannot be found.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using TestSupport::RunGameProcess;
using TestSupport::RunResult;

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is removed but not created, so the first case also shows that the game makes
        // its own data folder.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(HeadlessRun, GoesFromTheBootSceneToTheBaseSceneAndExitsCleanly) {
    RunResult r = RunGameProcess("--headless --data-dir " + dir.string() + " --seconds 2 --seed 1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("loaded scene \"Boot\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("loaded scene \"__BaseScene\""), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
}

TEST_F(HeadlessRun, RejectsABadOptionWithExitCodeTwo) {
    RunResult r = RunGameProcess("--frames nope");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, AMissingContentPackFailsWithAMessage) {
    // RunGameProcess already puts a --content option in front; this second one comes later on the
    // command line and has to win for the run to fail.
    RunResult r =
        RunGameProcess("--data-dir " + dir.string() + " --frames 1 --content " + (dir / "nowhere").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("project.json"), std::string::npos) << r.output;
}

} // namespace
