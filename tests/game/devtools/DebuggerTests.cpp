/*
 * Checks when a debugger survives its own creation, which keys it obeys and that its static
 * switches return to their initial values. Without keepForDebugMenu, a new debugger removes its
 * object and the keys must change nothing; with it, the debugger stays, and injected keys add
 * resources or flip combat switches. The tests inject a key, step a frame and then read the
 * switches or the saved inventory. That state is static and shared by the cases, so the fixture
 * resets it around each one. A last test checks which log levels DevLog writes to.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/devtools/DebuggerBase.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/devtools/DevLog.h"
#include "game/foundation/save/SaveController.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Switches are statics: every case starts and ends on their initial values.
class DebuggerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        Debugger::ResetForTests();
        DebuggerBase::ResetForTests();
        DebuggerCombat::ResetForTests();
        SaveController::ResetForTests();
    }

    // Index i holds the count of type i + 1, so Gold, type 2, is at index 1.
    static std::vector<int> Counts() {
        std::vector<int> out;
        for (int type = 1; type <= 8; ++type)
            out.push_back(SaveController::Inventory().GetResourceCount(static_cast<Resource::Type>(type)));
        return out;
    }

    // Returns a Ref instead of a plain pointer because the debugger may remove its object while
    // being added. The Ref then tests false, where a plain pointer would still look valid.
    template <class T> Engine::Ref<Engine::GameObject> CreateDebugger() {
        auto* object = run.world.CreateGameObject("Debugger");
        object->AddComponent<T>();
        return Engine::Ref<Engine::GameObject>(object);
    }

    // Gives each key a frame of its own, so that one key's effect cannot hide another's. Left
    // Shift is pressed down for the second round and not released, so later input in the same test
    // would count as shifted.
    void PressEveryDebugKey() {
        using Engine::KeyCode;
        auto& input = Engine::InputSystem::Current();
        for (KeyCode key : {KeyCode::R, KeyCode::B, KeyCode::O, KeyCode::H, KeyCode::I, KeyCode::Z,
                            KeyCode::Y, KeyCode::G, KeyCode::V, KeyCode::Tab}) {
            input.InjectKeyPress(key);
            run.Step();
        }
        input.InjectKeyDown(KeyCode::LeftShift);
        for (KeyCode key : {KeyCode::R, KeyCode::G, KeyCode::V}) {
            input.InjectKeyPress(key);
            run.Step();
        }
    }

    // Also expects an empty inventory, so it fails if a key added resources even though no switch
    // moved.
    static void ExpectInitialSwitches() {
        EXPECT_FALSE(Debugger::noAds);
        EXPECT_FALSE(DebuggerBase::skipAds);
        EXPECT_FALSE(DebuggerBase::forceNoAds);
        EXPECT_FALSE(DebuggerCombat::unitBars);
        EXPECT_FALSE(DebuggerCombat::unitGizmos);
        EXPECT_FALSE(DebuggerCombat::immortality);
        EXPECT_FALSE(DebuggerCombat::alwaysShowHpBars);
        EXPECT_FALSE(DebuggerCombat::forceMineFullWorkload);
        EXPECT_FALSE(DebuggerCombat::autoGainXpOverTime);
        EXPECT_EQ(DebuggerCombat::mineGoldGenerationPerWorkerPerSecond, -1);
        EXPECT_TRUE(DebuggerCombat::battle.playerTeam.empty());
        EXPECT_TRUE(DebuggerCombat::battle.enemyTeam.empty());
        EXPECT_FALSE(DebuggerCombat::debugBattle);
        EXPECT_TRUE(DebuggerCombat::scenarioActive);
        EXPECT_EQ(DebuggerCombat::scenarioId, 0);
        EXPECT_EQ(Counts(), std::vector<int>(8, 0));
    }

    TestSupport::HeadlessWorld run;
};

TEST_F(DebuggerTest, SwitchesStartOnTheirInitialValues) {
    ExpectInitialSwitches();
    EXPECT_EQ(DebuggerCombat::SPAWNABLE_UNITS,
              (std::vector<std::string>{"pikeman", "skeleton", "archer", "alchemist", "shieldsman", "berserker"}));
    // One handler is present from the start, before a test adds its own.
    EXPECT_EQ(DebuggerCombat::onUnitBarChanged.Count(), 1u);
}

TEST_F(DebuggerTest, ResetForTestsRestoresEverySwitch) {
    // Moves the switches off their initial values first; otherwise a reset that skipped one of
    // them would go unnoticed. The extra handler checks that the event is put back to its single
    // handler too.
    Debugger::noAds = true;
    DebuggerBase::skipAds = DebuggerBase::forceNoAds = true;
    DebuggerCombat::unitBars = DebuggerCombat::unitGizmos = DebuggerCombat::immortality = true;
    DebuggerCombat::alwaysShowHpBars = DebuggerCombat::forceMineFullWorkload = true;
    DebuggerCombat::autoGainXpOverTime = DebuggerCombat::debugBattle = true;
    DebuggerCombat::scenarioActive = false;
    DebuggerCombat::mineGoldGenerationPerWorkerPerSecond = 7;
    DebuggerCombat::scenarioId = 3;
    DebuggerCombat::battle.playerTeam["archer"] = 2;
    DebuggerCombat::battle.enemyTeam["pikeman"] = 1;
    DebuggerCombat::onUnitBarChanged.Add([](bool) {});

    ResetAll();

    ExpectInitialSwitches();
    EXPECT_EQ(DebuggerCombat::onUnitBarChanged.Count(), 1u);
}

TEST_F(DebuggerTest, ABaseDebuggerRemovesItsObjectAndTheKeysChangeNothing) {
    auto* object = run.world.CreateGameObject("Debugger");
    // The plain pointer may be used only until the step below, which ends the frame and frees the
    // component.
    auto* debugger = object->AddComponent<DebuggerBase>();
    // Memory stays until the end of the frame; the object counts as gone from the creation on.
    EXPECT_FALSE(object->IsAlive());
    EXPECT_FALSE(debugger->AcceptKeyPresses());
    run.Step();
    EXPECT_EQ(run.world.FindObjectOfType<DebuggerBase>(true), nullptr);
    PressEveryDebugKey();
    ExpectInitialSwitches();
}

TEST_F(DebuggerTest, ACombatDebuggerRemovesItsObjectAndLeavesOneEmptyUnitBarHandler) {
    int raised = 0;
    // Added before the debugger exists, so that its creation has to drop it. The count of 1 alone
    // could not tell this handler from the replacement, so the event is raised as well and the
    // counter must stay 0.
    DebuggerCombat::onUnitBarChanged.Add([&raised](bool) { ++raised; });
    auto object = CreateDebugger<DebuggerCombat>();
    EXPECT_FALSE(object);
    run.Step();
    EXPECT_EQ(run.world.FindObjectOfType<DebuggerCombat>(true), nullptr);
    EXPECT_EQ(DebuggerCombat::onUnitBarChanged.Count(), 1u);
    DebuggerCombat::onUnitBarChanged.Invoke(true);
    EXPECT_EQ(raised, 0);
    PressEveryDebugKey();
    ExpectInitialSwitches();
}

TEST_F(DebuggerTest, WithTheDebugMenuKeptTheDebuggerStaysAcceptsKeysAndInitialisesAtStart) {
    // Must be set before the debugger is created, because the choice to stay or go is made during
    // AddComponent.
    Debugger::keepForDebugMenu = true;
    auto object = CreateDebugger<DebuggerBase>();
    ASSERT_TRUE(object);
    auto* debugger = object->GetComponent<DebuggerBase>();
    EXPECT_TRUE(debugger->AcceptKeyPresses());
    // Creation alone does not initialise the debugger; that happens in the first frame, so the
    // same check turns true after the step.
    EXPECT_FALSE(debugger->initialized());
    run.Step();
    ASSERT_TRUE(object);
    EXPECT_TRUE(debugger->initialized());
    EXPECT_TRUE(debugger->HandleKeyPresses());
}

TEST_F(DebuggerTest, TheBaseDebuggerChoosesAmongTheEightNonAnimalResources) {
    Debugger::keepForDebugMenu = true;
    auto object = CreateDebugger<DebuggerBase>();
    const auto& types = object->GetComponent<DebuggerBase>()->resourcesWithoutAnimals();
    ASSERT_EQ(types.size(), 8u);
    // Checks the order as well as the members: the types must be 1 to 8, ascending. The panel's
    // selector relies on such a fixed order to step and wrap.
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(static_cast<int>(types[i]), static_cast<int>(i) + 1);
}

TEST_F(DebuggerTest, WithTheDebugMenuRAddsAHundredOfEachInventoryTypeButNotWithLeftShiftHeld) {
    Debugger::keepForDebugMenu = true;
    CreateDebugger<DebuggerBase>();
    SaveController::Inventory().AddResource(Resource::Type::Gold, 5);
    auto& input = Engine::InputSystem::Current();
    input.InjectKeyPress(Engine::KeyCode::R);
    run.Step();
    std::vector<int> expected(8, 100);
    // Gold had 5 before the key, so it must reach 105: the key adds to a count and does not
    // replace it.
    expected[1] = 105;
    EXPECT_EQ(Counts(), expected);

    input.InjectKeyPress(Engine::KeyCode::R);
    run.Step();
    for (int& count : expected) count += 100;
    EXPECT_EQ(Counts(), expected);

    // Shift+R is the restart; it never adds.
    input.InjectKeyDown(Engine::KeyCode::LeftShift);
    // A frame passes with Shift alone, so the key is already held when R arrives.
    run.Step();
    input.InjectKeyPress(Engine::KeyCode::R);
    run.Step();
    EXPECT_EQ(Counts(), expected);
}

TEST_F(DebuggerTest, WithTheDebugMenuTheCombatKeysFlipTheirSwitches) {
    Debugger::keepForDebugMenu = true;
    std::vector<bool> announced;
    CreateDebugger<DebuggerCombat>();
    DebuggerCombat::onUnitBarChanged.Add([&announced](bool value) { announced.push_back(value); });
    auto& input = Engine::InputSystem::Current();
    auto press = [&](Engine::KeyCode key) {
        input.InjectKeyPress(key);
        run.Step();
    };

    press(Engine::KeyCode::H);
    EXPECT_TRUE(DebuggerCombat::unitBars);
    EXPECT_EQ(announced, std::vector<bool>{true});
    press(Engine::KeyCode::H);
    EXPECT_FALSE(DebuggerCombat::unitBars);
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));

    press(Engine::KeyCode::I);
    EXPECT_TRUE(DebuggerCombat::immortality);
    // G without Shift must leave the gizmos off; only the shifted press below turns them on.
    press(Engine::KeyCode::G);
    EXPECT_FALSE(DebuggerCombat::unitGizmos);

    input.InjectKeyDown(Engine::KeyCode::LeftShift);
    press(Engine::KeyCode::G);
    EXPECT_TRUE(DebuggerCombat::unitGizmos);
    press(Engine::KeyCode::H);
    press(Engine::KeyCode::I);
    EXPECT_FALSE(DebuggerCombat::unitBars);
    EXPECT_TRUE(DebuggerCombat::immortality);
    EXPECT_EQ(announced.size(), 2u);
}

// Each level is counted exactly, so a message written twice or at the wrong level fails. The
// failed Assert must leave no text in the log and must not stop the test.
TEST(DevLog, ForwardsToTheLogAtItsLevel) {
    TestSupport::CapturedLog log;
    DevLog::D("seen");
    DevLog::Warn("careful");
    DevLog::Err("broken");
    DevLog::Assert(false, "ignored");
    EXPECT_TRUE(log.sink->Contains("seen"));
    EXPECT_EQ(log.sink->Count(Engine::LogType::Warning), 1u);
    EXPECT_EQ(log.sink->Count(Engine::LogType::Error), 1u);
    EXPECT_FALSE(log.sink->Contains("ignored"));
}

} // namespace
