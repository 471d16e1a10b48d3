/*
 * Measures how loud the game is by running it headless, decoding the WAV file it wrote and taking
 * the root mean square over a time window. Each case stores a settings record, runs the game, then
 * wipes the data folder before the next run, so that no run inherits progress or settings from the
 * one before. A switch that is left out of the record is expected to be off.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/WavDecoder.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/app/GameProcess.h"

namespace {

using TestSupport::RunGameProcess;

const std::string kDemoScript = std::string(BONEHOLD_CONTENT) + "/demo/main_road.jsonl";

// Whole headless runs written to --audio-out: the music of a new game, the music switch, and the
// main road's sound effects with the sound switch.
class GameSound : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-sound-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The store is saved and closed before the game starts, because the child process opens the
    // same folder itself.
    void StoreSettings(const std::string& settings) {
        Engine::PlayerPrefs::Open((dir / "data").string());
        Engine::PlayerPrefs::SetString("SETTINGS_DATA", settings);
        Engine::PlayerPrefs::Save();
        Engine::PlayerPrefs::Close();
    }

    // RMS of both channels between two times of the run.
    double Rms(const std::string& args, double from, double to) {
        const std::string wav = (dir / "mix.wav").string();
        auto run = RunGameProcess("--headless --data-dir " + (dir / "data").string() + " --seed 1 " + args +
                                  " --audio-out " + wav);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        auto decoded = Engine::WavDecoder::DecodeFile(wav);
        EXPECT_TRUE(decoded) << (decoded ? "" : decoded.error());
        // Below each lower bound used here, so a missing mix cannot pass for a loud one; the
        // failure itself is already recorded above.
        if (!decoded) return -1.0;
        // Samples of the two channels alternate, hence the factor 2. At 44100 Hz second 10 starts
        // at 10 * 44100 * 2 = 882000. The cast comes before the doubling, so the index is even and
        // starts on a whole frame.
        const size_t first = static_cast<size_t>(from * decoded->frequency) * 2;
        // A mix shorter than the window is measured up to its end, and one that ends before the
        // window starts gives 0.0.
        const size_t last = std::min(decoded->data.size(), static_cast<size_t>(to * decoded->frequency) * 2);
        double sum = 0.0;
        for (size_t i = first; i < last; ++i) sum += static_cast<double>(decoded->data[i]) * decoded->data[i];
        return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
    }

    std::filesystem::path dir;
};

TEST_F(GameSound, ANewGameHasMusicThatTheMusicSwitchSilences) {
    EXPECT_GE(Rms("--seconds 30", 10.0, 30.0), 0.003);
    // The base has sounds of its own (the worshippers chant), so the switch is heard with sounds off.
    std::filesystem::remove_all(dir / "data");
    std::filesystem::create_directories(dir / "data");
    StoreSettings(R"({"hapticsOn":true,"musicOn":true})");
    // The level with music on becomes the yardstick for the next run, which must stay below a
    // tenth of it: 0.005 here would allow less than 0.0005 there.
    const double music = Rms("--seconds 30", 10.0, 30.0);
    EXPECT_GE(music, 0.003);
    std::filesystem::remove_all(dir / "data");
    std::filesystem::create_directories(dir / "data");
    StoreSettings(R"({"hapticsOn":true})");
    EXPECT_LT(Rms("--seconds 30", 10.0, 30.0), music / 10.0);
}

TEST_F(GameSound, TheMainRoadSoundsItsEffectsUntilTheSoundSwitchIsOff) {
    StoreSettings(R"({"hapticsOn":true,"soundsOn":true})");
    EXPECT_GE(Rms("--input " + kDemoScript + " --seconds 60", 4.0, 60.0), 0.001);
    std::filesystem::remove_all(dir / "data");
    std::filesystem::create_directories(dir / "data");
    // Neither switch is named, so the same walk must be almost silent: the limit is a tenth of the
    // lower bound above.
    StoreSettings(R"({"hapticsOn":true})");
    EXPECT_LT(Rms("--input " + kDemoScript + " --seconds 60", 4.0, 60.0), 0.0001);
}

}  // namespace
