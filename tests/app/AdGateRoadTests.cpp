/*
 * Plays a scripted input through the headless game and judges the run by the events it recorded.
 * The fixture gives the test its own temporary folder, which holds an edited copy of the packaged
 * configuration before the run, and events.jsonl and the preferences after it. Events are read
 * back in file order, so an index stands for a place in the sequence and each search can start at
 * the hit of the one before.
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

const std::string kDemoScript = std::string(BONEHOLD_CONTENT) + "/demo/main_road.jsonl";

// The packaged configuration document, found by its name in the content's resources.
fs::path PackagedConfig() {
    // The rfind with position 0 is a prefix test. Directory order is unspecified, so with several
    // matching files whichever is listed first wins; with none the result is an empty path, which
    // the test asserts against before reading.
    for (const auto& entry : fs::directory_iterator(fs::path(BONEHOLD_CONTENT) / "resources"))
        if (entry.path().filename().string().rfind("GameConfig_", 0) == 0) return entry.path();
    return {};
}

struct Recorded {
    std::string name;
    nlohmann::json envelope;
};

std::vector<Recorded> ReadEvents(const fs::path& file) {
    std::vector<Recorded> events;
    std::istringstream lines(ReadText(file));
    for (std::string line; std::getline(lines, line);) {
        // Blank lines are skipped, but a malformed line or a missing member throws and so fails
        // the test instead of silently losing an event.
        if (line.empty()) continue;
        const auto json = nlohmann::json::parse(line);
        events.push_back({json.at("name").get<std::string>(), json.at("envelope")});
    }
    return events;
}

// Index of the first event named so at or after `from` (with the envelope placement, when given); -1 if none.
int Find(const std::vector<Recorded>& events, const std::string& name, int from = 0, const char* placement = nullptr) {
    // `from` must not be negative, since it is used as an index: a -1 from an earlier search has
    // to be caught by an assertion before it is passed on.
    for (int i = from; i < static_cast<int>(events.size()); ++i) {
        if (events[static_cast<size_t>(i)].name != name) continue;
        // An envelope without a placement reads as an empty string and so does not match a
        // non-empty one.
        if (placement && events[static_cast<size_t>(i)].envelope.value("placement", std::string()) != placement) continue;
        return i;
    }
    return -1;
}

std::string Names(const std::vector<Recorded>& events) {
    std::string text;
    for (const auto& e : events) text += e.name + " ";
    return text;
}

class AdGateRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bonehold-adgate-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AdGateRoad, TheBuiltPumpkinFieldAsksForAnInterstitialThroughTheCountdownOnACachedConfiguration) {
    const fs::path packaged = PackagedConfig();
    ASSERT_FALSE(packaged.empty());
    auto document = nlohmann::json::parse(ReadText(packaged));
    document["ad_config"]["after_start"] = 5;
    document["game_config"]["ad_interstitial_min_level"] = 1;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game starts.
    std::ofstream(dir / packaged.filename(), std::ios::binary) << document.dump();

    const RunResult run = RunGameProcess("--headless --seconds 40 --seed 1 --clock 1767000000 --record-events --input " +
                                         kDemoScript + " --data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto events = ReadEvents(dir / "events.jsonl");
    for (const char* name : {"banner_start", "banner_shown", "banner_paid", "int_loaded", "rew_loaded"})
        EXPECT_GE(Find(events, name), 0) << name << ": " << Names(events);
    const int start = Find(events, "int_start", 0, "int_building_built");
    ASSERT_GE(start, 0) << Names(events);
    const int shown = Find(events, "int_shown", start);
    // A miss gives -1, which is below any valid start, so this one comparison checks both presence
    // and order.
    ASSERT_GT(shown, start) << Names(events);
    const int closed = Find(events, "int_closed", shown);
    EXPECT_GT(closed, shown) << Names(events);

    Engine::PlayerPrefs::Open(dir.string());
    const int firstInstallation = Engine::PlayerPrefs::GetInt("firstInstallation", 0);
    Engine::PlayerPrefs::Close();
    EXPECT_EQ(firstInstallation, 1);
}

}  // namespace
