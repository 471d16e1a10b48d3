/*
 * Plays the scripted walk in a separate game process and judges the on-screen pointers from two
 * sources: the "Pointers: " traces in the log tell when a pointer came on or went off, and the
 * widget dump tells where it stood at the end. The log is cut into lines so that a line's index
 * serves as its moment in time. The search helpers return the number of lines when they find
 * nothing, so an index has to be compared with that before it is trusted as a hit.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"

namespace {

using TestSupport::RunGameProcess;
using TestSupport::RunResult;

const std::string kDemoScript = std::string(BONEHOLD_CONTENT) + "/demo/main_road.jsonl";

// The time of the script's last line, however long the road grows.
double LastScriptTime() {
    std::ifstream script(kDemoScript);
    double last = 0.0;
    for (std::string line; std::getline(script, line);) {
        if (line.empty()) continue;
        // With exceptions switched off, a malformed line gives a discarded value, which is not an
        // object and is passed over below.
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        // Taking the maximum means the lines need not be sorted by time; a script without times
        // gives 0.
        if (entry.is_object() && entry.contains("t")) last = std::max(last, entry["t"].get<double>());
    }
    return last;
}

std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Widget {
    std::string line;
    double x = 0.0;
    double y = 0.0;
};

// The centres of the pointers shown when the run ended.
std::vector<Widget> ShownPointers(const std::filesystem::path& dump) {
    std::vector<Widget> shown;
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json widget = nlohmann::json::parse(line);
        const std::string path = widget.at("path");
        // at() throws when a member is absent, so a dump of another shape fails the test instead
        // of looking like a run without pointers.
        if (!path.ends_with("/UIPointer") || !widget.at("active").get<bool>()) continue;
        const auto& screen = widget.at("screen");
        // The rectangle is x, y, width and height: [100, 600, 80, 40] has its centre at 140, 620.
        shown.push_back({line, screen[0].get<double>() + screen[2].get<double>() / 2.0,
                         screen[1].get<double>() + screen[3].get<double>() / 2.0});
    }
    return shown;
}

// Inside the pointer rectangle in screen pixels; the dump keeps two decimals, so a pointer held at an
// edge may read a hundredth past it.
void ExpectInsideTheRectangle(const std::vector<Widget>& pointers) {
    constexpr double dumpRounding = 0.01;
    // An empty list passes, so a test that needs a pointer checks the count itself.
    for (const Widget& p : pointers) {
        EXPECT_GE(p.x, 162.0 - dumpRounding) << p.line;
        EXPECT_LE(p.x, 918.0 + dumpRounding) << p.line;
        EXPECT_GE(p.y, 576.0 - dumpRounding) << p.line;
        EXPECT_LE(p.y, 1536.0 + dumpRounding) << p.line;
    }
}

// A main-road run with debug traces and the widget dump at its end, from the records given.
class PointersRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-pointers-road-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The game gets a subfolder of its own, which keeps the widget dump apart from its data.
        std::filesystem::create_directories(dir / "data");
        dump = dir / "ui.jsonl";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void StorePlayer(const std::string& record) {
        Engine::PlayerPrefs::Open((dir / "data").string());
        Engine::PlayerPrefs::SetString("PLAYER_DATA", record);
        Engine::PlayerPrefs::Save();
        Engine::PlayerPrefs::Close();
    }
    RunResult Run() {
        // The cast drops the fraction and the margin covers it: a last line at 41.7 gives 41 + 30
        // = 71 seconds, so the whole script is played and the game has time to react to its end.
        const int seconds = static_cast<int>(LastScriptTime()) + 30;
        return RunGameProcess("--headless --data-dir " + (dir / "data").string() + " --input " + kDemoScript +
                              " --seconds " + std::to_string(seconds) +
                              " --seed 1 --clock 1767000000 --log-level debug --ui-dump " + dump.string());
    }

    std::filesystem::path dir;
    std::filesystem::path dump;
};

TEST_F(PointersRoad, ANewGameRunsWithoutErrorsAndEveryPointerOffFollowsItsOn) {
    const RunResult run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Counts, for each target, the pointers switched on and not yet off.
    std::map<std::string, int> on;
    for (const std::string& line : Lines(run.output)) {
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
        EXPECT_EQ(line.find("[exception]"), std::string::npos) << line;
        EXPECT_EQ(line.find("[warning] Pointers:"), std::string::npos) << line;
        const size_t at = line.find("Pointers: ");
        if (at == std::string::npos) continue;
        // "Pointers: " is 10 characters long, so "Pointers: on Tree" leaves "on Tree", and cutting
        // 3 more gives the key "Tree".
        const std::string trace = line.substr(at + 10);
        if (trace.starts_with("on ")) ++on[trace.substr(3)];
        if (trace.starts_with("off ")) {
            // The comparison sees the count before it is lowered. An off without an earlier on
            // finds a fresh entry of 0 and fails; two ons allow two offs.
            EXPECT_GT(on[trace.substr(4)]--, 0) << line;
        }
    }
    ExpectInsideTheRectangle(ShownPointers(dump));
}

// The trace of the first "Pointers: " line at or after from, or empty when there is none.
std::string PointerTraceFrom(const std::vector<std::string>& lines, size_t from, size_t* at) {
    for (size_t i = from; i < lines.size(); ++i) {
        const size_t found = lines[i].find("Pointers: ");
        if (found == std::string::npos) continue;
        *at = i;
        return lines[i].substr(found + 10);
    }
    *at = lines.size();
    return {};
}

// The line at from is searched too, so a later event may be looked for starting at the line of an
// earlier one.
size_t LineWith(const std::vector<std::string>& lines, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
}

TEST_F(PointersRoad, ANewGamePointsAtTheFirstTreeLetsGoWhenTheWoodIsInAndPointsOnAtTheNextTarget) {
    const RunResult run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = Lines(run.output);

    const size_t started = LineWith(lines, "Objectives: started gather_wood_1");
    // A missing start would make the searches below begin past the end, so the test stops here.
    ASSERT_LT(started, lines.size()) << run.output;
    size_t firstOn = 0;
    EXPECT_EQ(PointerTraceFrom(lines, started, &firstOn), "on Tree") << run.output;

    // The pointer's last word before the objective completes lets the tree go, and nothing comes on
    // again until another objective starts.
    const size_t completed = LineWith(lines, "Objectives: completed gather_wood_1", started);
    ASSERT_LT(completed, lines.size()) << run.output;
    std::string lastBefore;
    // Each trace overwrites the one before, so the last one before completion remains: "on Tree",
    // "off Tree" leaves "off Tree". The completion line itself is excluded.
    for (size_t i = firstOn; i < completed; ++i) {
        const size_t found = lines[i].find("Pointers: ");
        if (found != std::string::npos) lastBefore = lines[i].substr(found + 10);
    }
    EXPECT_EQ(lastBefore, "off Tree") << run.output;

    size_t nextOn = 0;
    const std::string next = PointerTraceFrom(lines, completed, &nextOn);
    ASSERT_TRUE(next.starts_with("on ")) << next;
    EXPECT_NE(next, "on Tree");
    const size_t nextStarted = LineWith(lines, "Objectives: started ", completed);
    // nextOn is a real index here, because next was not empty. If no later objective starts,
    // nextStarted is the number of lines and the comparison fails as well.
    EXPECT_LT(nextStarted, nextOn) << "the next target comes on for a later objective";

    const std::vector<Widget> shown = ShownPointers(dump);
    EXPECT_FALSE(shown.empty()) << "the next target's pointer is still shown at the end";
    ExpectInsideTheRectangle(shown);
}

TEST_F(PointersRoad, TheFieldObjectivesPointerComesOnForTheFieldAndStaysInsideTheRectangle) {
    // With the wood objective already claimed, the run begins at the field's objective without
    // having to gather first.
    StorePlayer(R"({"completedObjectives":["gather_wood_1"],"level":1})");
    const RunResult run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t started = run.output.find("Objectives: started upgrade_pumpkin_field_1");
    ASSERT_NE(started, std::string::npos) << run.output;
    // Searching from the objective's start keeps a pointer shown earlier from counting.
    EXPECT_NE(run.output.find("Pointers: on PumpkinField", started), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    const std::vector<Widget> shown = ShownPointers(dump);
    EXPECT_EQ(shown.size(), 1u) << "the field's pointer";
    ExpectInsideTheRectangle(shown);
}

} // namespace
