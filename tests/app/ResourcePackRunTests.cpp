/*
 * Replays a scripted walk that ends in a tap, in a separate game process, and checks where the tap
 * lands and what it earns. The fixture splits the script: the line before the last gives the tap's
 * time and point, and all lines before it are written out as a walk without the tap. One test
 * stops the walk at the moment of the tap and looks up the button in the widget dump. The other
 * plays both scripts for the same time and compares the gold they leave.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::RunGameProcess;
using TestSupport::ReadText;
using TestSupport::RunResult;

const fs::path kScript = fs::path(BONEHOLD_CONTENT) / "demo" / "resource_pack.jsonl";
// Compared with the dump's paths as a whole, so renaming any object along it makes the button
// count as missing.
const char* kButtonPath = "Base/GoldPack/Visual/ResourcePackAd/Button";

std::vector<nlohmann::json> ReadLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

int Gold(const fs::path& dataDir) {
    Engine::PlayerPrefs::Open(dataDir.string());
    const std::string text = Engine::PlayerPrefs::GetString("INVENTORY_DATA", "{}");
    Engine::PlayerPrefs::Close();
    // A missing record or a record without gold counts as 0.
    return nlohmann::json::parse(text).value("gold", 0);
}

// The demo walks into the gold pack and ends with its button's tap: a finger down and up.
class ResourcePackRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bonehold-packs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        script = ReadLines(kScript);
        // One step of the walk, the finger down and the finger up are the least the split needs;
        // with fewer than two lines the index below would wrap round.
        ASSERT_GE(script.size(), 3u);
        tap = script[script.size() - 2];
        ASSERT_TRUE(tap.contains("down"));
        ASSERT_TRUE(script.back().value("up", false));
        // The same walk without the tap.
        std::ofstream walk(dir / "walk.jsonl");
        // Adding 2 to i, not subtracting it from the size, keeps the unsigned arithmetic from
        // wrapping. Of five lines, 0, 1 and 2 are written. The stream closes when SetUp returns,
        // before a test starts the game.
        for (size_t i = 0; i + 2 < script.size(); ++i) walk << script[i].dump() << "\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Run(const fs::path& input, const fs::path& data, float seconds, const std::string& extra = "") {
        fs::create_directories(data);
        return RunGameProcess("--headless --seed 1 --clock 1767000000 --seconds " + std::to_string(seconds) +
                              " --input " + input.string() + " --data-dir " + data.string() + " " + extra);
    }

    fs::path dir;
    std::vector<nlohmann::json> script;
    nlohmann::json tap;
};

TEST_F(ResourcePackRun, TheTapLandsOnTheGoldPacksButtonOnceThePlayerStandsInThePack) {
    // The run lasts just until the finger would come down, so the dump shows the button as the tap
    // would meet it.
    const float at = tap.at("t").get<float>();
    const RunResult run = Run(dir / "walk.jsonl", dir / "data", at, "--ui-dump " + (dir / "ui.jsonl").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Stays null when no entry has the path, which the check after the loop reports.
    nlohmann::json button;
    for (const auto& entry : ReadLines(dir / "ui.jsonl"))
        if (entry.value("path", std::string()) == kButtonPath) button = entry;
    ASSERT_FALSE(button.is_null()) << "no " << kButtonPath << " in the dump";
    EXPECT_TRUE(button.at("active").get<bool>());
    const auto rect = button.at("screen");
    const float x = tap.at("down")[0].get<float>();
    const float y = tap.at("down")[1].get<float>();
    // An active button may still be scaled down to nothing, so its width is checked as well.
    EXPECT_GT(rect[2].get<float>(), 0.0f) << "popped in";
    // The rectangle is x, y, width and height: [400, 900, 200, 80] takes x from 400 to 600 and y
    // from 900 to 980, edges included.
    EXPECT_GE(x, rect[0].get<float>()) << rect.dump();
    EXPECT_LE(x, rect[0].get<float>() + rect[2].get<float>()) << rect.dump();
    EXPECT_GE(y, rect[1].get<float>()) << rect.dump();
    EXPECT_LE(y, rect[1].get<float>() + rect[3].get<float>()) << rect.dump();
}

TEST_F(ResourcePackRun, TheTappedPackPaysAHundredGoldAfterTheRewardedAdItAskedFor) {
    // Ten seconds after the finger lifts leave time for the ad and the payment. The walk runs
    // equally long, so the two are comparable.
    const float seconds = script.back().at("t").get<float>() + 10.0f;
    const RunResult tapped = Run(kScript, dir / "tapped", seconds, "--record-events");
    ASSERT_EQ(tapped.exitCode, 0) << tapped.output;
    const RunResult walked = Run(dir / "walk.jsonl", dir / "walked", seconds);
    ASSERT_EQ(walked.exitCode, 0) << walked.output;

    std::vector<std::string> names;
    int start = -1;
    const auto events = ReadLines(dir / "tapped" / "events.jsonl");
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string name = events[i].at("name").get<std::string>();
        names.push_back(name);
        // Keeps the first start with this placement; ads started for other placements are passed
        // over.
        if (start < 0 && name == "rew_start" &&
            events[i].at("envelope").value("placement", std::string()) == "rew_resources_gold")
            start = static_cast<int>(i);
    }
    ASSERT_GE(start, 0) << "no rew_start for the pack";
    // Each search goes on from the previous hit, so the order start, shown, closed is required,
    // while other events may lie between.
    const auto from = names.begin() + start;
    const auto shown = std::find(from, names.end(), "rew_shown");
    ASSERT_NE(shown, names.end());
    EXPECT_NE(std::find(shown, names.end(), "rew_closed"), names.end());

    // The walk without the tap is the baseline, so gold gained on the way cancels out: if it ends
    // with 20, the tapped run must end with 120.
    EXPECT_EQ(Gold(dir / "tapped"), Gold(dir / "walked") + 100);
}

}  // namespace
