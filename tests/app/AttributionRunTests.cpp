/*
 * Checks what the game reports about attribution by running it on a prepared data folder and
 * reading the recorded events and stored preferences. SetUp writes the edited configuration, Run
 * starts the game on it, and Events parses what that run left behind. The data folder outlives a
 * single Run within a test, so a second run continues from the preferences of the first, while the
 * event file starts afresh each time.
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

struct Recorded {
    std::string name;
    std::string context;
};

// Runs without a backend on a data folder whose cached configuration switches attribution and the
// offline tracker on.
class AttributionRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bonehold-attribution-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // The game's data lives one level below the fixture's folder, which leaves room beside it
        // for files such as an edited native.json.
        data = dir / "data";
        fs::create_directories(data);
        const fs::path content(BONEHOLD_CONTENT);
        const std::string gameId = nlohmann::json::parse(ReadText(content / "publisher.json")).at("gameId");
        const std::string version = nlohmann::json::parse(ReadText(content / "project.json")).at("version");
        // The file name is built from two content documents: a gameId of "g" and a version of
        // "1.2" give "GameConfig_g_1.2". The same name serves for reading the packaged file and
        // for writing the cached one.
        const std::string name = "GameConfig_" + gameId + "_" + version;
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(ReadText(content / "resources" / name));
        document["game_settings"]["adjust_id"] = "bh_attr_token";
        document["internals"]["offline_time_enabled"] = true;
        std::ofstream(data / name, std::ios::binary) << document.dump();
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Run(int seconds, const std::string& extra = "") {
        // Without this, events left by an earlier run could be counted as this run's. Nothing else
        // in the folder is touched, so saved state carries over.
        fs::remove(data / "events.jsonl");
        return RunGameProcess("--headless --seconds " + std::to_string(seconds) +
                              " --seed 1 --clock 1767000000 --record-events --data-dir " + data.string() + " " + extra);
    }
    std::vector<Recorded> Events() const {
        std::vector<Recorded> out;
        std::istringstream lines(ReadText(data / "events.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            const auto j = nlohmann::ordered_json::parse(line);
            // An event whose envelope has no context gets an empty string, while a missing name or
            // envelope throws.
            out.push_back({j.at("name"), j.at("envelope").value("context", std::string())});
        }
        return out;
    }
    static int IndexOf(const std::vector<Recorded>& events, const std::string& name) {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].name == name) return static_cast<int>(i);
        return -1;
    }
    static int CountOf(const std::vector<Recorded>& events, const std::string& name) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Recorded& e : events) n += e.name == name;
        return n;
    }
    fs::path dir;
    fs::path data;
};

TEST_F(AttributionRun, AFirstRunReportsTheAttributionOnceAndCountsTheTimeWithoutBackendAndTheNextRunReportsNone) {
    const RunResult first = Run(30);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::vector<Recorded> events = Events();
    const int start = IndexOf(events, "attribution_start");
    // This must be an assertion: a miss gives -1, and the next line uses the value as an index.
    ASSERT_GE(start, 0) << first.output;
    EXPECT_EQ(events[start].context, "bh_attr_token");
    EXPECT_GT(IndexOf(events, "conversion_data"), start);
    EXPECT_EQ(CountOf(events, "conversion_data"), 1);

    // The preferences are read only once the run has ended, and closed again before the second run
    // uses the same folder.
    Engine::PlayerPrefs::Open(data.string());
    const std::string source = Engine::PlayerPrefs::GetString("halvane_source");
    const float offline = Engine::PlayerPrefs::GetFloat("halvane_offlineTime");
    Engine::PlayerPrefs::Close();
    EXPECT_EQ(source, "Organic");
    // The run lasts 30 seconds, and the check asks for at least 10 of them, leaving room for time
    // that is not counted.
    EXPECT_GE(offline, 10.0f);

    const RunResult second = Run(30);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    events = Events();
    EXPECT_GE(IndexOf(events, "attribution_start"), 0);
    // The first run's state is still in the folder, so attribution starts again but no second
    // conversion is reported.
    EXPECT_EQ(CountOf(events, "conversion_data"), 0);
}

TEST_F(AttributionRun, AnInstallReferrerThatIsNotJsonIsReportedAsAnException) {
    nlohmann::ordered_json native = nlohmann::ordered_json::parse(ReadText(fs::path(BONEHOLD_CONTENT) / "native.json"));
    // A plain query string, which a JSON parser rejects at its first character.
    native["attribution"]["installReferrer"] = "utm_source=bones&utm_medium=cpc";
    const fs::path file = dir / "native.json";
    std::ofstream(file, std::ios::binary) << native.dump();

    const RunResult run = Run(10, "--native " + file.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Recorded> events = Events();
    EXPECT_EQ(CountOf(events, "conversion_data"), 0);
    const int report = IndexOf(events, "exception");
    ASSERT_GE(report, 0) << run.output;
    // The context of an exception event is itself JSON text, so it needs a second parse.
    const auto record = nlohmann::ordered_json::parse(events[report].context);
    std::vector<std::string> members;
    for (const auto& [name, value] : record.items()) members.push_back(name);
    // ordered_json keeps members in document order, so this comparison fixes their order as well
    // as their names.
    EXPECT_EQ(members, (std::vector<std::string>{"scene", "exception", "stackTrace"}));
}

}  // namespace
