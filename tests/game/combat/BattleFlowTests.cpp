/*
 * Opens a complete battle scene and follows it from loading, through the start of the level, to
 * victory or defeat. PlayBattle stores the scenario index and opens the scene, StepUntilLoaded
 * runs frames until the army has spawned, and the tests then step on while watching cameras,
 * controls, panels and units. What the start chain reads, such as the level list and the army's
 * counts, has to be in place before those first frames. BattleInLevel and BattleEnd build on
 * BattleStart and carry on from a battle that has loaded.
 */
#include "tests/game/combat/BattleFixture.h"

#include <map>

#include "engine/ui/Button.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/combat/CombatInitiator.h"
#include "game/combat/UnitSpawner.h"
#include "game/ui/hud/UICombatPanel.h"

namespace {

using namespace CombatTesting;

// Turns seconds into steps. The expected frame numbers below rest on it: 0.25 s is 15 frames and 3
// s are 180.
constexpr int kFramesPerSecond = 60;

class BattleStart : public BattleFixture {
protected:
    // Five levels, so a stored index of 8 lies past the end of the list.
    void SetUp() override { SetLevels({"levels/a", "levels/b", "levels/c", "levels/d", "levels/e"}); }

    // The stored one-based index of the battle to play.
    void PlayBattle(int32_t storedScenarioIndex) {
        // The order matters: the save is set up first, then the index is written, and the scene
        // opens last because its start chain reads the index from the first frame on.
        SaveController::Initialize();
        SaveController::General().scenarioIndex = storedScenarioIndex;
        OpenBattle();
    }

    // An empty name stands for "no level", so a failed load shows up as a plain mismatch.
    std::string LoadedLevelName() const {
        Level* level = controller->GetLevel();
        return level ? level->gameObject().name : "";
    }

    // Frame by frame from the loaded frame: when the character came back, which views became active,
    // and when the controls came on.
    struct Trace {
        // In these fields -1 means that the event has not happened. The other values count frames
        // from the loaded one, except this field, which holds the world's own frame number.
        int loaded = -1;
        int respawned = -1;
        int controlsOn = -1;
        std::vector<std::pair<int, GameCamera>> views;
    };
    // Loads the battle itself, so a test that has to change something between loading and the
    // start cannot use it. Events are noted once, at their first frame.
    Trace Record(int seconds) {
        Trace trace;
        // While loading runs, the loaded field is still -1, so views that become active up to and
        // including the loaded frame are left out.
        const int handler = GameEvents::OnActiveCameraChanged.Add([&](GameCamera view) {
            if (trace.loaded >= 0)
                trace.views.emplace_back(static_cast<int>(Engine::Time::frameCount()) - trace.loaded, view);
        });
        trace.loaded = StepUntilLoaded();
        for (int i = 0; i < seconds * kFramesPerSecond; ++i) {
            w.Step();
            const int at = static_cast<int>(Engine::Time::frameCount()) - trace.loaded;
            PlayerCharacter* character = player->GetCharacter();
            if (trace.respawned < 0 && character && character->gameObject().activeSelf()) trace.respawned = at;
            if (trace.controlsOn < 0 && Controls::Enabled) trace.controlsOn = at;
        }
        // The handler refers to the local trace, so it has to go before the function returns.
        GameEvents::OnActiveCameraChanged.Remove(handler);
        return trace;
    }
};

struct LevelCase {
    const char* name;
    int32_t storedScenarioIndex;
    const char* level;
};

class LevelChoice : public BattleStart, public ::testing::WithParamInterface<LevelCase> {};

// The index counts from 1 and is kept within the list: 0 gives the first level and 8 the fifth.
const LevelCase kLevelCases[] = {
    {"FirstBattle", 1, "levels/a"},
    {"ThirdBattle", 3, "levels/c"},
    {"EmptyRecordPlaysTheFirst", 0, "levels/a"},
    {"PastTheListPlaysTheLast", 8, "levels/e"},
};

TEST_P(LevelChoice, TheScenarioIndexPicksTheLevelUnderTheManager) {
    PlayBattle(GetParam().storedScenarioIndex);
    ASSERT_GE(StepUntilLoaded(), 0);
    EXPECT_EQ(LoadedLevelName(), GetParam().level);
    EXPECT_EQ(controller->GetLevel()->transform().parent(), &manager->transform());
    EXPECT_TRUE(strategy->GetTeam(0) && strategy->GetTeam(1)) << "the level controller set the teams";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelChoice, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The four seconds are 240 frames, well past the start of the level at frame 130.
TEST_F(BattleStart, ALaterBattleRespawnsAtAQuarterSecondAndStartsWithoutThePan) {
    PlayBattle(2);
    const Trace trace = Record(4);
    ASSERT_GE(trace.loaded, 0);
    // The sequence ticks in the loaded frame already: its 15th frame is 0.25 s.
    EXPECT_EQ(trace.respawned, 14);
    // 2.15 s after the sequence began StartLevel runs; it waits one frame, then the level starts.
    EXPECT_EQ(trace.controlsOn, 129 + 1);
    EXPECT_TRUE(GameTime::canProgressTime);
    for (const auto& [frame, view] : trace.views) EXPECT_NE(view, GameCamera::EnemyBase) << frame;
    EXPECT_TRUE(manager->levelStarted());
}

// Nothing is stepped after loading, so this is the state of the loaded frame itself, ahead of the
// respawn.
TEST_F(BattleStart, BeforeTheLevelStartsTheControlsAreOffAndTheClockStands) {
    PlayBattle(2);
    ASSERT_GE(StepUntilLoaded(), 0);
    EXPECT_FALSE(Controls::Enabled);
    EXPECT_FALSE(GameTime::canProgressTime);
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::World);
    EXPECT_FALSE(player->GetCharacter()->gameObject().activeSelf()) << "hidden until the respawn";
    EXPECT_FALSE(CombatInstance::combatInitiated);
}

TEST_F(BattleStart, TheFirstBattleShowsTheEnemyBaseForThreeSecondsThenFollows) {
    PlayBattle(1);
    ASSERT_GE(StepUntilLoaded(), 0);
    // The test levels contain no main building, so one is made and handed to the enemy team after
    // loading. The start sequence looks for it later, at frame 130, which leaves time for this.
    MainBuildingUnit* statue = MakeTower<MainBuildingUnit>(1, 500, 1, nullptr, {4, 0, 40});
    strategy->GetTeam(1)->mainBuilding = statue;
    Trace trace;
    const int loaded = static_cast<int>(Engine::Time::frameCount());
    const int handler = GameEvents::OnActiveCameraChanged.Add([&](GameCamera view) {
        trace.views.emplace_back(static_cast<int>(Engine::Time::frameCount()) - loaded, view);
    });
    // Seven seconds are 420 frames, enough for the end of the pan at frame 311.
    for (int i = 0; i < 7 * kFramesPerSecond; ++i) {
        w.Step();
        if (trace.controlsOn < 0 && Controls::Enabled)
            trace.controlsOn = static_cast<int>(Engine::Time::frameCount()) - loaded;
    }
    GameEvents::OnActiveCameraChanged.Remove(handler);

    // The view keeps the statue's x, rises 30 and stands 40 back along z, from 40 to 0.
    EXPECT_EQ(cameras->GetVirtualCamera(GameCamera::EnemyBase)->transform().position(), (Engine::Vector3{4, 30, 0}));
    // The 3 s wait resumes in the frame after its 180th.
    const std::vector<std::pair<int, GameCamera>> expected = {
        {81, GameCamera::Follow}, {130, GameCamera::EnemyBase}, {130 + 181, GameCamera::Follow}};
    EXPECT_EQ(trace.views, expected);
    // With the pan the controls wait until frame 311. Without it they come on at frame 130, as the
    // next test shows.
    EXPECT_EQ(trace.controlsOn, 130 + 181) << "controls come on with the follow view";
}

// This is the first battle again, but nobody gives the enemy a main building. The start has
// nothing to show and takes as long as that of a later battle.
TEST_F(BattleStart, AFirstBattleWithoutAnEnemyMainBuildingSkipsThePan) {
    PlayBattle(1);
    const Trace trace = Record(4);
    EXPECT_EQ(trace.controlsOn, 130);
    for (const auto& [frame, view] : trace.views) EXPECT_NE(view, GameCamera::EnemyBase) << frame;
}

TEST_F(BattleStart, ALevelListWithoutReferencesFailsTheStartNamingTheDatabase) {
    // Replaces the five levels from SetUp and has to happen before the scene opens.
    database->levels = std::make_shared<LevelDatabase>();
    PlayBattle(3);
    // The helper gives up after 20 frames and returns -1, which is the expected outcome here.
    EXPECT_EQ(StepUntilLoaded(), -1) << "the army never spawns";
    EXPECT_TRUE(w.log->Contains("level database")) << "the error names the level database";
    EXPECT_EQ(w.log->Count(Engine::LogType::Exception), 1u);
    EXPECT_FALSE(controller->GetLevel());
}

TEST_F(BattleStart, TheArmySpawnsItsCountsUnderDefendOrdersAndSkipsEmptyKinds) {
    // The counts are set before the battle opens, because the army is spawned from them while it
    // loads.
    CombatInstance::AddToArmy("archer", 3);
    CombatInstance::AddToArmy("pikeman", 0);
    PlayBattle(2);
    ASSERT_GE(StepUntilLoaded(), 0);
    std::vector<Unit*> army = controller->GetPlayerUnits();
    // Stops here on a wrong count, since the checks below go unit by unit.
    ASSERT_EQ(army.size(), 3u);
    UnitArea* area = strategy->GetTeam(0)->unitArea.Get();
    ASSERT_NE(area, nullptr);
    // Gathered in the order in which the controller lists the units, so the comparison also fixes
    // that the three slots are filled one after another.
    std::vector<int32_t> slots;
    for (Unit* unit : army) {
        EXPECT_EQ(unit->UID(), "archer");
        EXPECT_EQ(unit->Orders(), StrategyManager::Orders::Defend);
        slots.push_back(area->SlotOf(unit));
    }
    EXPECT_EQ(slots, (std::vector<int32_t>{3, 4, 5})) << "archers take the back row of the formation";
    EXPECT_FALSE(w.log->Contains("pikeman")) << "a count of 0 asks for no unit";
    EXPECT_TRUE(controller->GetEnemyUnits().empty());
}

// Loading is left to Begin instead of SetUp, so that a test can place objects in the scene before
// the battle has loaded.
class BattleInLevel : public BattleStart {
protected:
    // A loaded second battle; the combat panel's button is the initiator's.
    void Begin() {
        PlayBattle(2);
        ASSERT_GE(StepUntilLoaded(), 0);
        panel = combatPanel;
    }
    bool ButtonShown() const { return panel->combatInitButton->gameObject().activeSelf(); }

    // Null until Begin has run.
    UICombatPanel* panel = nullptr;
};

TEST_F(BattleInLevel, TheBeginBattleAreaOffersTheButtonOnlyUntilItIsPressed) {
    Begin();
    Engine::GameObject* object = w.world.CreateGameObject("BeginBattle");
    auto* area = object->AddComponent<InteractionArea>();
    Engine::GameObject* initiatorObject = w.world.CreateGameObject("Initiator");
    object->transform().SetParent(&initiatorObject->transform(), false);
    // The initiator is added while its object is off and switched on after its area is set.
    // Otherwise it would wake without the area.
    initiatorObject->SetActive(false);
    auto* initiator = initiatorObject->AddComponent<CombatInitiator>();
    initiator->interactionArea = area;
    initiatorObject->SetActive(true);
    // One unit for each side, both under Defend, so that the order given by the button can be told
    // apart by team.
    AIUnit* own = controller->CreateUnit(0, "skeleton", {}, StrategyManager::Orders::Defend,
                                         UnitBehaviourTree::BehaviourType::Unset);
    AIUnit* enemy = controller->CreateUnit(1, "skeleton", {}, StrategyManager::Orders::Defend,
                                           UnitBehaviourTree::BehaviourType::Unset);
    w.Step();

    std::vector<bool> shown;
    for (auto* event : {&area->OnAreaEnter, &area->OnAreaExit, &area->OnAreaEnter}) {
        event->Invoke();
        w.StepSeconds(0.5f);
        shown.push_back(ButtonShown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
    // Offering the button, even twice, must not begin the battle. That takes the press below.
    EXPECT_FALSE(CombatInstance::combatInitiated);

    panel->combatInitButton->onClick.Invoke();
    w.StepSeconds(0.5f);
    EXPECT_TRUE(CombatInstance::combatInitiated);
    EXPECT_EQ(own->Orders(), StrategyManager::Orders::Attack);
    EXPECT_EQ(enemy->Orders(), StrategyManager::Orders::Defend) << "only team 0 is sent in";
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(initiatorObject->activeSelf());

    // The event is raised directly although the initiator is now switched off, so a late visit to
    // the area must not bring the button back.
    area->OnAreaEnter.Invoke();
    w.StepSeconds(0.5f);
    EXPECT_FALSE(ButtonShown()) << "the battle begins once";
}

TEST_F(BattleInLevel, AGuardWithOverridesGetsItsOwnDataAndKeepsItsPost) {
    Begin();
    Engine::GameObject* object = w.world.CreateGameObject("Guard");
    object->transform().SetPosition({3, 0, 12});
    auto* spawner = object->AddComponent<UnitSpawner>();
    spawner->unitId = "skeleton";
    spawner->overrideUnitData = true;
    spawner->maxHealth = 240;
    spawner->damage = 12.0f;
    spawner->movementSpeed = 2.5f;
    spawner->aggroOnRadius = 7.0f;
    spawner->aggroOffRadius = 14.0f;
    // Kept to compare against: the guard must have data of its own, and the data that all
    // skeletons share must still say 100 after the spawn.
    const UnitData* shared = unitDatabase->map["skeleton"].get();

    // Called by hand because the loaded event, on which spawners act by themselves, has already
    // passed.
    AIUnit* guard = spawner->Spawn();
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->GetTeamId(), 1) << "guards default to the enemy";
    // A separate object is needed here. Writing 240 into the shared one would change the other
    // skeletons too.
    EXPECT_NE(guard->Data(), shared);
    EXPECT_EQ(guard->Data()->maxHealth, 240);
    EXPECT_EQ(guard->Data()->damage, 12.0f);
    EXPECT_EQ(guard->Data()->movementSpeed, 2.5f);
    EXPECT_EQ(guard->Data()->aggroOnRadius, 7.0f);
    EXPECT_EQ(guard->Data()->aggroOffRadius, 14.0f);
    EXPECT_EQ(shared->maxHealth, 100) << "the kind's asset is untouched";
    EXPECT_TRUE(guard->ShouldIgnoreTeamOrders());
    EXPECT_EQ(guard->Orders(), StrategyManager::Orders::Defend);
}

TEST_F(BattleInLevel, AGuardWithoutOverridesSharesItsKindsData) {
    Begin();
    auto* spawner = w.world.CreateGameObject("Guard")->AddComponent<UnitSpawner>();
    spawner->unitId = "archer";
    spawner->team = UnitSpawner::Team::PlayerTeam;
    AIUnit* guard = spawner->Spawn();
    ASSERT_NE(guard, nullptr);
    // The very same object, so a later change to the kind's data would reach this guard as well.
    EXPECT_EQ(guard->Data(), unitDatabase->map["archer"].get());
    EXPECT_EQ(guard->GetTeamId(), 0);
}

TEST_F(BattleInLevel, SpawnersInTheLevelPlaceTheirGuardsWhenTheBattleHasLoaded) {
    PlayBattle(2);
    // Placed after the scene has opened but before its first frame, so the spawner is there when
    // the loaded event comes. No one calls Spawn.
    auto* spawner = w.world.CreateGameObject("Guard")->AddComponent<UnitSpawner>();
    spawner->unitId = "skeleton";
    EXPECT_TRUE(controller->GetEnemyUnits().empty());
    ASSERT_GE(StepUntilLoaded(), 0);
    EXPECT_EQ(controller->GetEnemyUnits().size(), 1u);
}

class BattleEnd : public BattleStart {
protected:
    // If loading fails, the assertion here keeps GoogleTest from running the test's body.
    void SetUp() override {
        BattleStart::SetUp();
        // Set before the battle opens, as the tests below read log lines to learn what happened.
        Engine::Log::SetLevel(Engine::LogLevel::Debug);
        PlayBattle(3);
        // Differs from the stored scenario index 3, so a reported 7 shows which of the two numbers
        // was sent.
        SaveController::General().analyticsLevel = 7;
        ASSERT_GE(StepUntilLoaded(), 0);
        // Drops what loading has logged, so the tests see only entries from the end of the battle.
        w.log->entries.clear();
    }
    bool VictoryShown() const { return victoryPanel->gameObject().activeSelf(); }
    bool DefeatShown() const { return defeatPanel->gameObject().activeSelf(); }
    // Compares whole messages, so the level number has to match too. Counting them reveals a
    // defeat that is reported twice.
    size_t LevelFails() const {
        size_t n = 0;
        for (const auto& e : w.log->entries) n += e.message == "level_fail 7" ? 1 : 0;
        return n;
    }
};

TEST_F(BattleEnd, AVictoryMarksTheWinOpensTheVictoryPanelAndAsksForTheInterstitial) {
    manager->OnLevelEnded(true, "");
    EXPECT_TRUE(CombatInstance::combatWon);
    EXPECT_TRUE(VictoryShown());
    EXPECT_FALSE(DefeatShown());
    EXPECT_EQ(LevelFails(), 0u);
    EXPECT_TRUE(AdsController::afterCombatInterstitialPending);
    EXPECT_TRUE(w.log->Contains("battle ended: victory"));
}

TEST_F(BattleEnd, ADefeatReportsTheLevelAndShowsTheReasonOnItsOwnLine) {
    // Set to true beforehand, so the false below must come from the defeat itself.
    CombatInstance::combatWon = true;
    manager->OnLevelEnded(false, "The cauldron\nfell");
    EXPECT_FALSE(CombatInstance::combatWon);
    EXPECT_FALSE(VictoryShown());
    EXPECT_TRUE(DefeatShown());
    EXPECT_EQ(defeatPanel->reasonLabel->text(), "The cauldron\nfell");
    EXPECT_EQ(LevelFails(), 1u);
    EXPECT_TRUE(AdsController::afterCombatInterstitialPending);
    // The panel shows a real line break, while the log writes it as a backslash and an n, which
    // keeps the entry on one line.
    EXPECT_TRUE(w.log->Contains("battle ended: defeat \"The cauldron\\nfell\""));
}

TEST_F(BattleEnd, AVictoryInsideTheDefeatsEndDelayIsIgnored) {
    manager->OnLevelEnded(false, "");
    w.StepSeconds(1.0f);
    // Arrives one second after the defeat. The first result decides, so neither the flag, the
    // panels nor the report may change.
    manager->OnLevelEnded(true, "");
    EXPECT_FALSE(CombatInstance::combatWon) << "the defeat stands";
    EXPECT_TRUE(DefeatShown());
    EXPECT_FALSE(VictoryShown());
    EXPECT_EQ(LevelFails(), 1u);
    EXPECT_TRUE(w.log->Contains("battle already over: victory ignored"));
}

TEST_F(BattleEnd, TwoFallingMainBuildingsEndTheBattleOnce) {
    MainBuildingUnit* own = MakeTower<MainBuildingUnit>(0, 100, 1);
    // Ties the building to its team, so that its fall is that team's defeat.
    own->Setup(strategy->GetTeam(0), own->data, StrategyManager::Orders::Defend);
    MainBuildingUnit* theirs = MakeTower<MainBuildingUnit>(1, 100, 1);
    theirs->Setup(strategy->GetTeam(1), theirs->data, StrategyManager::Orders::Defend);
    // Takes the whole 100 health. The other building falls half a second later, before the first
    // end has run its course.
    own->ModifyHealth(-100.0f);
    w.StepSeconds(0.5f);
    theirs->ModifyHealth(-100.0f);
    w.StepSeconds(3.0f);

    // The manager notes both calls, including the one it then ignores. The checks below show that
    // only the first, the player's defeat, had an effect.
    EXPECT_EQ(manager->levelEndedCalls.size(), 2u) << "both buildings asked";
    EXPECT_FALSE(CombatInstance::combatWon);
    EXPECT_TRUE(DefeatShown());
    EXPECT_FALSE(VictoryShown());
    EXPECT_EQ(LevelFails(), 1u);
}

} // namespace
