/*
 * Runs the game as a separate process and judges it from outside, by its exit code, its log output
 * and the screenshot it leaves. One run has a virtual display and must draw; the other has none
 * and must still finish normally.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/window/PngFile.h"
#include "tests/app/GameProcess.h"
#include "tests/engine/window/VirtualDisplay.h"

namespace {

// The window's libraries keep some memory to the end; the leak checker of a sanitizer build is told.
TestSupport::RunResult RunGame(const std::string& environment, const std::string& args) {
    return TestSupport::RunGameProcess(
        args, std::string("LSAN_OPTIONS=suppressions=") + BONEHOLD_LSAN_SUPPRESSIONS + " " + environment);
}

// Holds only a scratch folder, as the game process has its own world and window. The display check
// is left to the test that needs one, so the headless test runs without Xvfb too.
class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-window-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(WindowRun, AWindowRunOpensTheWindowAndWritesItsLastFrame) {
    if (!TestSupport::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_EQ(TestSupport::VirtualDisplay::Start(), "");
    std::string shot = (dir / "shot.png").string();
    // SDL's dummy audio driver lets the audio device open on a machine without sound hardware.
    TestSupport::RunResult run = RunGame("SDL_AUDIODRIVER=dummy", "--data-dir " + (dir / "data").string() +
                                                   " --frames 20 --seed 1 --screenshot " + shot);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The match ends at the comma, so the details logged after the size are left open.
    EXPECT_NE(run.output.find("Window: opened 540x960, "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Audio: audio device open (dummy, "), std::string::npos) << run.output;
    auto picture = Engine::PngFile::Read(shot);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
    bool varied = false;
    // Compares each byte with the same channel of the first pixel, for example byte 7 with byte 1,
    // and stops at the first difference.
    for (size_t i = 3; i < picture->pixels.size() && !varied; ++i) varied = picture->pixels[i] != picture->pixels[i % 3];
    EXPECT_TRUE(varied) << "the last frame is one colour";
}

TEST_F(WindowRun, WithoutADisplayTheGameRunsHeadless) {
    // Both variables are removed for the child, so a display inherited from the test's own
    // environment cannot be used. The screenshot is still requested, to show that it is left out
    // without failing the run.
    TestSupport::RunResult run = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY",
                      "--data-dir " + (dir / "data").string() + " --frames 3 --screenshot " + (dir / "x.png").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Window: no display; running headless"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

}  // namespace
