#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the real executable; arguments are fixed strings of this file, never outside input.
RunResult RunGameProcess(const std::string& args) {
    std::string command = std::string(BONEHOLD_EXE) + " --content " + BONEHOLD_CONTENT + " " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("bonehold-run-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    RunResult r = RunGameProcess("--data-dir " + dir.string() + " --frames 1 --content " + (dir / "nowhere").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("project.json"), std::string::npos) << r.output;
}

}  // namespace
