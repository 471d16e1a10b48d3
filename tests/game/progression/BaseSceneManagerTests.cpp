/*
 * Runs the base scene's start chain in a headless world and checks its order, its experience and
 * reward rules, and what it saves when focus is lost. A test writes saved records into the
 * preferences, loads the scene, steps until the loading overlay is gone and then steps on through
 * the level start sequence. Event handlers and a probe component write into one trace, which shows
 * when ticking begins. The game keeps much of this state in statics, so the records must be set
 * before loading and the statics reset around each test.
 */
#include "game/progression/BaseSceneManager.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/base/controls/Controls.h"
#include "game/combat/CombatInstance.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/save/PersistentData.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/scenes/RegisterBootComponents.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/scenes/SceneLoadingCanvas.h"
#include "game/foundation/core/The.h"
#include "game/progression/RegisterProgressionComponents.h"
#include "game/publisher/HalvaneManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include "engine/time/RunOnWorker.h"

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::PlayerPrefs;

// Records its ticks into the shared trace.
class TickProbe : public Engine::Component, public IUpdatable {
public:
    // Static because the registry creates the probe from scene data, which leaves no place to pass
    // in the fixture's vector. It is null outside a test.
    static inline std::vector<std::string>* trace = nullptr;
    void OnEnable() override { The::CoreSceneManager->SubscribeForUpdate(this); }
    void GameUpdate(float) override {
        // Consecutive ticks collapse into one entry, so the trace does not depend on how many
        // frames run after play begins.
        if (trace && (trace->empty() || trace->back() != "Tick")) trace->push_back("Tick");
    }
};

class BaseSceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        PersistentData::ResetForTests();
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
        GameTime::ResetForTests();
        CombatInstance::ResetForTests();
        The::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        Controls::Enabled = true;
        // The types must be registered before LoadBase, since the scene data names its components
        // by string.
        RegisterBootComponents(w.registry());
        RegisterProgressionComponents(w.registry());
        w.registry().Register<TickProbe>("TickProbe");
        w.world.templates().Add(
            "loading",
            nlohmann::json::parse(R"({"name": "Loading", "components": [{"type": "SceneLoadingCanvas"}]})"));
        TickProbe::trace = &trace;
        Engine::WorkerSettings::resumeInNextFrame = true;
    }
    void TearDown() override {
        Engine::WorkerSettings::resumeInNextFrame = false;
        // The handler captures the fixture, so it must be gone before the fixture is destroyed.
        // The id stays 0 in tests that add no handler.
        Controls::OnControlsToggled.Remove(controlsHandler);
        TickProbe::trace = nullptr;
        GameEvents::ResetForTests();
        The::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
        GameTime::ResetForTests();
        CombatInstance::ResetForTests();
        Controls::Enabled = true;
    }

    BaseSceneManager* LoadBase() {
        w.Load(R"({"objects": [
            {"name": "Manager", "components": [{"type": "BaseSceneManager",
                 "fields": {"loadingPrefab": {"template": "loading"}}}]},
            {"name": "Probe", "components": [{"type": "TickProbe"}]}]})");
        return w.world.FindObjectOfType<BaseSceneManager>();
    }
    // The chain's worker wait resumes in the next frame (set up above), so loading takes a fixed number of frames.
    void StepUntilLoaded() {
        // The limit of 1000 frames turns a chain that never finishes into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 1000 && OverlayShown(); ++i) w.Step();
        ASSERT_FALSE(OverlayShown());
    }
    bool OverlayShown() const {
        // The overlay object may not exist yet or any more, which counts as not shown.
        return CoreSceneManager::loadingObject && CoreSceneManager::loadingObject->gameObject().activeSelf();
    }

    TestSupport::HeadlessWorld w{0.25f};
    std::vector<std::string> trace;
    int controlsHandler = 0;
};

TEST_F(BaseSceneManagerTest, RunsTheStartChainInOrderAndTicksOnlyOnceTheLevelHasStarted) {
    GameEvents::OnGameLoaded.Add([this] {
        trace.push_back(std::string("GameLoaded overlay=") + (OverlayShown() ? "shown" : "hidden") +
                        " clock=" + (GameTime::canProgressTime ? "running" : "stopped"));
        // The army is rebuilt after the event: what is here now goes.
        CombatInstance::UpdateUnitCapacity("archer", 4);
        // This adds capacity that the rebuild has to discard. The total of 0 at the end of the
        // test proves that the rebuild runs after the event.
        CombatInstance::AddToArmy("archer", 4);
    });
    controlsHandler = Controls::OnControlsToggled.Add(
        [this](bool on) { trace.push_back(on ? "ControlsOn" : "ControlsOff"); });
    LoadBase();
    EXPECT_TRUE(OverlayShown());
    StepUntilLoaded();
    // Nothing ticks while the level start sequence runs.
    w.Step(8);
    // Eight frames of 0.25 s are two seconds into the sequence. The two entries are GameLoaded and
    // ControlsOff, so neither a tick nor the return of the controls has happened yet.
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_FALSE(Controls::Enabled);
    w.Step(4);
    const std::vector<std::string> expected = {"GameLoaded overlay=hidden clock=running", "ControlsOff",
                                               "ControlsOn", "Tick"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(CombatInstance::GetTotalArmyCapacity(), 0);
    EXPECT_TRUE(GameTime::canProgressTime);
}

// One saved state with the result expected from it. The general and player fields are the stored
// records as JSON text, and reward stands for the 25 gold of a counted win.
struct XpCase {
    const char* name;
    const char* general;
    const char* player;
    bool combatWon;
    int64_t xp;
    int32_t level;
    bool levelUpPanel;
    bool reward;
};

class StartXp : public BaseSceneManagerTest, public ::testing::WithParamInterface<XpCase> {};

TEST_P(StartXp, ExperienceFollowsTheScenarioIndexBelowTheHighestLevel) {
    const XpCase& c = GetParam();
    // The records go in before LoadBase, because the chain reads them while it loads.
    PlayerPrefs::SetString("GENERAL_DATA", c.general);
    PlayerPrefs::SetString("PLAYER_DATA", c.player);
    CombatInstance::combatWon = c.combatWon;
    auto* manager = LoadBase();
    StepUntilLoaded();
    w.Step(12);
    EXPECT_EQ(SaveController::Player().xp, c.xp);
    EXPECT_EQ(SaveController::Player().level, c.level);
    EXPECT_EQ(manager->showLevelUpPanel(), c.levelUpPanel);
    EXPECT_EQ(SaveController::Inventory().gold, c.reward ? 25 : 0);
    // A win that has been paid out is cleared, so it cannot be paid twice. A win without a reward
    // stays pending.
    EXPECT_EQ(CombatInstance::combatWon, c.combatWon && !c.reward);
    if (c.reward && c.levelUpPanel) {
        // The level-up waits for the ten experience icons to land (the last after 2.313 s) and 0.1 s more.
        EXPECT_NE(trace.empty() ? "" : trace.back(), "Tick");
        // The last icon and the extra wait end at 2.413 s, so 2.5 s is just enough.
        w.StepSeconds(2.5f);
    }
    // Play begins also after a level-up.
    EXPECT_EQ(trace.empty() ? "" : trace.back(), "Tick");
}

// Index 6 gives 850 experience and lifts level 1 to 5. A win at index 1 gives 140, level 2 and
// gold. At level 12 the stored 9000 stays and the win is not used up. With index 1 and no win the
// experience is 0, yet the saved level 5 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartXp,
    ::testing::Values(XpCase{"RecomputedFromTheScenarioIndex", R"({"scenarioIndex":6})", R"({"level":1})",
                             false, 850, 5, true, false},
                      XpCase{"AWinAdvancesTheScenarioAndPaysGold", R"({"scenarioIndex":1})", R"({"level":1})",
                             true, 140, 2, true, true},
                      XpCase{"UnchangedAtTheHighestLevelAndTheWinStaysPending", R"({"scenarioIndex":6})",
                             R"({"level":12,"xp":9000})", true, 9000, 12, false, false},
                      XpCase{"ASavedLevelNeverGoesDown", R"({"scenarioIndex":1})", R"({"level":5})", false, 0,
                             5, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The level-up check reads the same table as the rest of the game: an empty or unreadable remote table
// falls back to the built-in one instead of leaving the player at level 1.
class UnusableRemoteXpTable : public BaseSceneManagerTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        // The remote table is static and the base TearDown does not reset it, so the unusable text
        // would reach later tests.
        HalvaneSpace::HalvaneManager::ResetForTests();
        BaseSceneManagerTest::TearDown();
    }
};

// Uses the same saved state as the first experience case, so the fallback must give the same 850
// and level 5.
TEST_P(UnusableRemoteXpTable, LevelUpUsesTheBuiltInTable) {
    PlayerPrefs::SetString("GENERAL_DATA", R"({"scenarioIndex":6})");
    PlayerPrefs::SetString("PLAYER_DATA", R"({"level":1})");
    HalvaneSpace::HalvaneManager::remoteConfig.level_xp_requirements = GetParam();
    auto* manager = LoadBase();
    StepUntilLoaded();
    EXPECT_EQ(SaveController::Player().xp, 850);
    EXPECT_EQ(SaveController::Player().level, 5);
    EXPECT_TRUE(manager->showLevelUpPanel());
}

// The three values are no text at all, text that is not JSON, and a valid list without entries.
INSTANTIATE_TEST_SUITE_P(Tables, UnusableRemoteXpTable, ::testing::Values("", "not a list", "[]"));

TEST_F(BaseSceneManagerTest, LosingFocusDuringTheChainSavesAndFlushesTheRecordsButKeepsTheStoredBase) {
    const std::string storedBase = R"({"buildingMap":{"3":{"index":3,"lvl":4}},"storageMap":{}})";
    PlayerPrefs::SetString("BASE_SAVE_KEY", storedBase);
    PlayerPrefs::SetString("GENERAL_DATA", R"({"scenarioIndex":6})");
    // Flushes the prepared records first, so that they are already stored when the chain starts.
    PlayerPrefs::Save();
    LoadBase();
    // A single frame leaves the chain unfinished. The experience of 850 is already computed by
    // then and must be saved, while the stored building of level 4 must not be replaced by a base
    // that is not loaded yet.
    w.Step();
    w.world.SendApplicationFocus(false);
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_DATA"), PersistentData::Serialize(SaveController::Player()));
    EXPECT_NE(PlayerPrefs::GetString("PLAYER_DATA").find("\"xp\":850"), std::string::npos);
    EXPECT_NE(PlayerPrefs::GetString("BASE_SAVE_KEY").find("\"lvl\":4"), std::string::npos);
    // Regaining focus writes nothing.
    SaveController::Player().xp = 1;
    w.world.SendApplicationFocus(true);
    EXPECT_NE(PlayerPrefs::GetString("PLAYER_DATA").find("\"xp\":850"), std::string::npos);
}

} // namespace
