/*
 * Plays the main road once from an empty save and then starts the game again on the same save
 * without input. The suite setup does both runs and takes a snapshot of the saved records after
 * each, so the cases only read shared results and may run in any order. Log checks search onward
 * from an earlier match, which tests the order of events and not just their presence. The second
 * snapshot shows what survives a restart and that nothing is paid twice.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/platform/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::RunGameProcess;
using TestSupport::RunResult;

const std::string kDemoScript = std::string(BONEHOLD_CONTENT) + "/demo/main_road.jsonl";

// The script's last event time: the run lasts 30 s past it, so whatever the last input starts is paid.
double LastScriptTime() {
    std::ifstream in(kDemoScript);
    double last = 0.0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) last = std::max(last, nlohmann::json::parse(line).at("t").get<double>());
    return last;
}

// Parsed copies of five saved records, usable after the store is closed and after the next run has
// changed the files.
struct Store {
    nlohmann::json general, player, inventory, tutorial, base;
};

Store ReadStore(const fs::path& dir) {
    Engine::PlayerPrefs::Open(dir.string());
    // A record that was never saved becomes an empty object instead of a parse error.
    auto read = [](const char* key) { return nlohmann::json::parse(Engine::PlayerPrefs::GetString(key, "{}")); };
    Store store{read("GENERAL_DATA"), read("PLAYER_DATA"), read("INVENTORY_DATA"), read("TUTORIAL_DATA"),
                read("BASE_SAVE_KEY")};
    Engine::PlayerPrefs::Close();
    return store;
}

// Gives -1 when the building has no storage entry, which differs from 0 for an entry that holds
// nothing.
int StoredUnits(const nlohmann::json& base, const char* index) {
    // Both keys are checked first because operator[] on a const object needs the key to exist.
    if (!base.contains("storageMap") || !base["storageMap"].contains(index)) return -1;
    return base["storageMap"][index].value("storage", 0);
}

// The whole main road once on an empty data folder, then a second run on the same folder without input;
// both runs are shared by the cases below, each reads what concerns it.
class MainRoadBattle : public ::testing::Test {
protected:
    // Runs once for the suite, as the two game runs are far too long to repeat for each case. No
    // test is current at this point, so the folder name holds only the process id.
    static void SetUpTestSuite() {
        dir = new fs::path(fs::temp_directory_path() / ("bonehold-road-battle-" + std::to_string(::getpid())));
        fs::remove_all(*dir);
        fs::create_directories(*dir);
        // Both runs share the seed and the starting clock, so the second differs only in its save
        // and its lack of input.
        const std::string common = "--headless --seed 1 --clock 1767000000 --log-level debug --data-dir " + dir->string();
        std::ostringstream seconds;
        // A last event at 95.5 gives "--seconds 125.5".
        seconds << LastScriptTime() + 30.0;
        first = new RunResult(RunGameProcess(common + " --input " + kDemoScript + " --seconds " + seconds.str()));
        // Must be read before the second run starts, because that run writes to the same folder.
        afterFirst = new Store(ReadStore(*dir));
        second = new RunResult(RunGameProcess(common + " --seconds 30"));
        afterSecond = new Store(ReadStore(*dir));
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir);
        delete dir;
        delete first;
        delete second;
        delete afterFirst;
        delete afterSecond;
    }
    // Static because gtest makes a new fixture object for each case; the pointers hold from
    // SetUpTestSuite to TearDownTestSuite.
    static fs::path* dir;
    static RunResult* first;
    static RunResult* second;
    static Store* afterFirst;
    static Store* afterSecond;
};

fs::path* MainRoadBattle::dir = nullptr;
RunResult* MainRoadBattle::first = nullptr;
RunResult* MainRoadBattle::second = nullptr;
Store* MainRoadBattle::afterFirst = nullptr;
Store* MainRoadBattle::afterSecond = nullptr;

TEST_F(MainRoadBattle, ClaimsTheFirstObjectivesInListOrderFromTheCardAndClosesTheRatePopup) {
    // A failed run stops the case here and prints its log, instead of a row of follow-up failures.
    ASSERT_EQ(first->exitCode, 0) << first->output;
    const auto completed = afterFirst->player.value("completedObjectives", nlohmann::json::array());
    // Fatal, as the next lines index the first three entries.
    ASSERT_GE(completed.size(), 3u) << afterFirst->player.dump();
    EXPECT_EQ(completed[0], "gather_wood_1");
    EXPECT_EQ(completed[1], "upgrade_pumpkin_field_1");
    EXPECT_EQ(completed[2], "win_battles_1");
    EXPECT_EQ(afterFirst->general.value("appRateShownAtLevel", 0), 1) << afterFirst->general.dump();
    EXPECT_EQ(afterFirst->tutorial.value("objectivePressed", false), true) << afterFirst->tutorial.dump();
    // The last claim's place in the list, counted from 0: claims go in list order.
    EXPECT_EQ(afterFirst->general.value("analyticsLevel", -1), static_cast<int>(completed.size()) - 1)
        << afterFirst->general.dump();
    // Gold comes only from claims and won battles; the road pays nothing of it into a building.
    const int wins = std::max(0, afterFirst->general.value("scenarioIndex", 0) - 1);
    EXPECT_EQ(afterFirst->inventory.value("gold", 0), 10 * static_cast<int>(completed.size()) + 25 * wins)
        << afterFirst->inventory.dump();
}

TEST_F(MainRoadBattle, CarriesAFreeChickenIntoTheCauldronCollectsTheBonesAndLeavesBothFarmsStocked) {
    ASSERT_EQ(first->exitCode, 0) << first->output;
    EXPECT_GE(afterFirst->inventory.value("bone", 0), 8) << afterFirst->inventory.dump();
    EXPECT_GE(StoredUnits(afterFirst->base, "3001"), 1) << afterFirst->base.dump();
    EXPECT_GE(StoredUnits(afterFirst->base, "3021"), 1) << afterFirst->base.dump();
    ASSERT_EQ(second->exitCode, 0) << second->output;
    // Starting again must not lose stock; it may grow while the second run lasts.
    EXPECT_GE(StoredUnits(afterSecond->base, "3021"), StoredUnits(afterFirst->base, "3021")) << afterSecond->base.dump();
}

TEST_F(MainRoadBattle, WinsTheFirstBattleAndComesBackToTheBase) {
    ASSERT_EQ(first->exitCode, 0) << first->output;
    const std::string& log = first->output;
    const size_t combat = log.find("Scene: loaded scene \"__CombatScene\"");
    ASSERT_NE(combat, std::string::npos) << log;
    // Searching from the scene load onward ties the victory to this battle.
    const size_t victory = log.find("Combat: battle ended: victory", combat);
    ASSERT_NE(victory, std::string::npos) << log;
    // No second result may follow, be it a victory or a defeat.
    EXPECT_EQ(log.find("Combat: battle ended:", victory + 1), std::string::npos) << log;
    const size_t back = log.find("Scene: loaded scene \"__BaseScene\"", victory);
    ASSERT_NE(back, std::string::npos) << log;
    // The claim has to come after the return to the base, not during the battle.
    EXPECT_NE(log.find("Objectives: claimed win_battles_1", back), std::string::npos) << log;
}

TEST_F(MainRoadBattle, PaysTheWinOnceAndTheNextRunKeepsIt) {
    ASSERT_EQ(first->exitCode, 0) << first->output;
    ASSERT_EQ(second->exitCode, 0) << second->output;
    // The same numbers must hold after both runs: one win is worth 140 experience, and loading the
    // save again must not add to it.
    for (const Store* store : {afterFirst, afterSecond}) {
        EXPECT_EQ(store->general.value("scenarioIndex", 0), 2) << store->general.dump();
        EXPECT_EQ(store->player.value("level", 0), 2) << store->player.dump();
        EXPECT_EQ(store->player.value("xp", 0), 140) << store->player.dump();
    }
    // With no input nobody goes to the gate, so this run must not finish a battle.
    EXPECT_EQ(second->output.find("Combat: battle ended:"), std::string::npos) << second->output;
}

TEST_F(MainRoadBattle, RecruitsAFullArmyAtTheBarracksBeforeTheGateOpensTheBattle) {
    ASSERT_EQ(first->exitCode, 0) << first->output;
    const std::string& log = first->output;
    const size_t full = log.find("Recruiting: Recruited skeleton (3/3)");
    ASSERT_NE(full, std::string::npos) << log;
    // Searching from the third recruit shows that the combat scene was entered with the army
    // complete.
    EXPECT_NE(log.find("Scene: loaded scene \"__CombatScene\"", full), std::string::npos) << log;
    ASSERT_TRUE(afterFirst->base.contains("buildingMap")) << afterFirst->base.dump();
    EXPECT_EQ(afterFirst->base["buildingMap"]["501"].value("lvl", 0), 1) << afterFirst->base.dump();
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

// Unlike StoredUnits, a missing entry gives 0: a building that was never built counts as level 0.
int BuiltLevel(const nlohmann::json& base, const char* index) {
    if (!base.contains("buildingMap") || !base["buildingMap"].contains(index)) return 0;
    return base["buildingMap"][index].value("lvl", 0);
}

TEST_F(MainRoadBattle, BackFromTheBattleItGathersBuysTheMilitaryAreaAndBuildsTheSpearmenBarracksAndTheShrine) {
    ASSERT_EQ(first->exitCode, 0) << first->output;
    EXPECT_GE(BuiltLevel(afterFirst->base, "401"), 1) << afterFirst->base.dump();
    EXPECT_GE(BuiltLevel(afterFirst->base, "500"), 1) << afterFirst->base.dump();
    EXPECT_GE(BuiltLevel(afterFirst->base, "2"), 1) << afterFirst->base.dump();
    const std::string& log = first->output;
    const size_t claim = log.find("Objectives: claimed win_battles_1");
    ASSERT_NE(claim, std::string::npos) << log;
    // Starts at the claim, so the pikeman has to be recruited after the return from the battle.
    EXPECT_NE(log.find("Recruiting: Recruited pikeman", claim), std::string::npos) << log;
}

TEST_F(MainRoadBattle, TheShrinesCinematicTakesTheControlsAndGivesThemBackForTheWalkOn) {
    ASSERT_EQ(first->exitCode, 0) << first->output;
    const std::string& log = first->output;
    const size_t claim = log.find("Objectives: claimed win_battles_1");
    ASSERT_NE(claim, std::string::npos) << log;
    // Finds the last time the controls were taken; being later than the claim rules out the
    // earlier sequences of the run.
    const size_t off = log.rfind("Controls: controls off");
    ASSERT_NE(off, std::string::npos) << log;
    EXPECT_GT(off, claim) << "the cinematic after the claim takes the controls";
    // The cut-off text matches both "on" and "off", so this is the last switch of either kind.
    const size_t last = log.rfind("Controls: controls o");
    EXPECT_GT(last, off);
    // The full text is 21 characters long, and the last switch must be the one that gives the
    // controls back.
    EXPECT_EQ(log.compare(last, 21, "Controls: controls on"), 0) << log.substr(last, 40);
    // The creature's emerge calls its loot thrower; a call nobody takes is a broken scene.
    EXPECT_EQ(log.find("has no receiver"), std::string::npos) << log;
}

TEST_F(MainRoadBattle, TheNextRunKeepsTheClaimsAndPaysNothingTwice) {
    ASSERT_EQ(first->exitCode, 0) << first->output;
    ASSERT_EQ(second->exitCode, 0) << second->output;
    // Equal lists mean that the restart neither dropped a claim nor made a new one, and that their
    // order was kept.
    EXPECT_EQ(afterSecond->player.value("completedObjectives", nlohmann::json::array()),
              afterFirst->player.value("completedObjectives", nlohmann::json::array()));
    EXPECT_EQ(afterSecond->inventory.value("gold", 0), afterFirst->inventory.value("gold", 0))
        << afterSecond->inventory.dump();
    EXPECT_EQ(afterSecond->general.value("scenarioIndex", 0), afterFirst->general.value("scenarioIndex", 0));
}

} // namespace
