/*
 * Runs the headless game with its mix written to a WAV file, then decodes that file to check its
 * format and exact length. A second run covers an output path that cannot be opened. Both keep
 * their files in a temporary folder made anew for each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/WavDecoder.h"
#include "tests/app/GameProcess.h"

namespace {

using TestSupport::RunGameProcess;
using TestSupport::RunResult;

class AudioOut : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-audio-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(AudioOut, TenSecondsOfHeadlessFramesWriteExactly480000StereoFramesAt48kHz) {
    std::string wav = (dir / "mix.wav").string();
    // 600 frames at 60 per second are 10 seconds, and 10 × 48000 gives the 480000 sample frames
    // expected below.
    RunResult r = RunGameProcess("--headless --data-dir " + (dir / "data").string() +
                                 " --frames 600 --frame-rate 60 --seed 1 --audio-out " + wav);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto decoded = Engine::WavDecoder::DecodeFile(wav);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->frequency, 48000);
    EXPECT_EQ(decoded->channels, 2);
    EXPECT_EQ(decoded->frames, 480000);
    // A 44-byte header plus 4 bytes per frame (2 channels of 2 bytes each) makes 1920044 bytes.
    EXPECT_EQ(std::filesystem::file_size(wav), 44u + 480000u * 4u) << "16-bit samples";
}

TEST_F(AudioOut, AFileThatCannotBeWrittenEndsTheRunWithExitCodeOne) {
    RunResult r = RunGameProcess("--headless --data-dir " + (dir / "data").string() +
                                 " --frames 10 --audio-out " + (dir / "missing" / "mix.wav").string());
    // The folder "missing" is not created by the test, so the file in it cannot be opened.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--audio-out: cannot write"), std::string::npos) << r.output;
}

}  // namespace
