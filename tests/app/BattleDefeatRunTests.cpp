/*
 * Plays a battle that the player is meant to lose and checks that the defeat costs nothing in the
 * save. The player and general records are written before the run, the log is followed from the
 * combat scene through the defeat back to the base, and the stored records are then compared with
 * the ones written. Each later log search starts at the defeat, so the order of events is tested
 * and not just their presence.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::RunGameProcess;
using TestSupport::RunResult;

// Both records serve twice, as the starting save and as the expected result, so changing one
// changes both sides of the comparison.
const char* const kPlayer = R"({"completedObjectives":[],"level":12,"unlockedUnits":[],"xp":6545})";
const char* const kGeneral = R"({"analyticsLevel":1,"scenarioIndex":23})";

// A player at the highest level without barracks (the empty army counts as full) walks through the
// gate into the last level and alone into the enemy's guards.
class BattleDefeatRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The name holds only the process id, so another test in this fixture would use the same
        // path; SetUp empties it each time.
        dir = fs::temp_directory_path() / ("bonehold-battle-defeat-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Engine::PlayerPrefs::Open(dir.string());
        Engine::PlayerPrefs::SetString("PLAYER_DATA", kPlayer);
        Engine::PlayerPrefs::SetString("GENERAL_DATA", kGeneral);
        Engine::PlayerPrefs::Save();
        Engine::PlayerPrefs::Close();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BattleDefeatRun, ThePlayerFallingAloneLosesTheBattleAndBothRecordsStayAsTheyWere) {
    const RunResult run = RunGameProcess("--headless --seconds 44 --seed 1 --clock 1767000000 --log-level debug --input " +
                                         std::string(BONEHOLD_CONTENT) + "/demo/battle_defeat.jsonl --data-dir " +
                                         dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& log = run.output;
    const size_t combat = log.find("Scene: loaded scene \"__CombatScene\"");
    ASSERT_NE(combat, std::string::npos) << log;
    // The doubled backslash matches a literal backslash and n in the log, where the message stands
    // on one line.
    const size_t defeat = log.find(
        "Combat: battle ended: defeat \"YOUR ARMY WAS DEFEATED.\\nTRY UPGRADING UNITS IN YOUR BASE.\"", combat);
    ASSERT_NE(defeat, std::string::npos) << log;
    // This searches the whole log, so a victory before or after the defeat fails the test too.
    EXPECT_EQ(log.find("Combat: battle ended: victory"), std::string::npos) << log;
    EXPECT_NE(log.find("Scene: loaded scene \"__BaseScene\"", defeat), std::string::npos) << log;
    EXPECT_NE(log.find("App: stopped after", defeat), std::string::npos) << log;
    EXPECT_NE(log.find("in scene \"__BaseScene\"", defeat), std::string::npos) << "the run ends in the base";
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    Engine::PlayerPrefs::Open(dir.string());
    const auto player = nlohmann::json::parse(Engine::PlayerPrefs::GetString("PLAYER_DATA", "{}"));
    const auto general = nlohmann::json::parse(Engine::PlayerPrefs::GetString("GENERAL_DATA", "{}"));
    Engine::PlayerPrefs::Close();
    // Parsed values are compared, so spacing and member order do not matter, but an added, lost or
    // changed member does. A record missing from the store reads as "{}" and fails.
    EXPECT_EQ(player, nlohmann::json::parse(kPlayer));
    EXPECT_EQ(general, nlohmann::json::parse(kGeneral));
}

} // namespace
