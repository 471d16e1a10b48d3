/*
 * Tests the combat arena from two sides. The process tests run the game with --scene and compare
 * its log with exact figures, which depend on the fixed seed. The in-process test loads the same
 * scene into a test world, steps it by hand and adds a unit through the level controller to see
 * that the roster takes it over. A last test covers how the command line accepts scene names.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ComponentTypes.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/AIUnit.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/LevelController.h"
#include "game/devtools/ArenaRoster.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "tests/app/GameProcess.h"
#include "tests/app/InProcessScene.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using TestSupport::RunGameProcess;
using TestSupport::RunResult;

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    // Restarting one character after a hit means that overlapping matches are counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

class CombatArenaRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-arena-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only clears the path; the folder is not created here, so the game is given a data folder
        // that does not exist yet.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(CombatArenaRun, StrikesLandThroughArmourAndStatusesAndTheSkeletonDiesOnce) {
    RunResult r =
        RunGameProcess("--headless --data-dir " + dir.string() + " --scene CombatArena --seconds 8 --seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // After 8 seconds the shieldsman has lost 25 of 200 health and the pikeman 8 of 120, while the
    // berserker is unhurt and the skeleton is at 0. Each line must appear exactly once.
    for (const char* line : {"Arena: 0 shieldsman team 0 health 175/200 damage 6 armor 5",
                             "Arena: 1 berserker team 1 health 110/110 damage 20 armor 0",
                             "Arena: 2 pikeman team 0 health 112/120 damage 12 armor 0",
                             "Arena: 3 skeleton team 1 health 0/60 damage 8 armor 0"}) {
        EXPECT_EQ(Count(r.output, std::string("[info] ") + line), 1u) << line << "\n" << r.output;
    }
    EXPECT_EQ(Count(r.output, ") died at "), 1u) << r.output;
    // The time is cut after "1.0", so any death from 1.00 up to just under 1.10 seconds matches.
    EXPECT_NE(r.output.find("Arena: 3 skeleton (team 1) died at 1.0"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[exception]"), std::string::npos) << r.output;
    // Naming a scene must bypass the usual start through Boot.
    EXPECT_EQ(r.output.find("loaded scene \"Boot\""), std::string::npos) << r.output;
}

TEST_F(CombatArenaRun, AnUnknownSceneCannotStart) {
    RunResult r = RunGameProcess("--headless --data-dir " + dir.string() + " --scene NoSuchArena --frames 1");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("cannot start"), std::string::npos) << r.output;
}

// The arena in-process: a unit made by the level controller joins the roster and is ticked by it.
class CombatArenaScene : public TestSupport::InProcessScene {};

TEST_F(CombatArenaScene, AUnitMadeByTheLevelControllerJoinsTheRoster) {
    auto loaded = w.world.scenes().LoadSceneNow("CombatArena");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // Thirty steps bring the scene to 0.50 s, the time expected in the creation message below, so
    // one step is 1/60 s.
    w.Step(30);
    auto* roster = w.world.FindObjectOfType<ArenaRoster>();
    ASSERT_NE(roster, nullptr);
    // The count must be exact: it makes index 4 the place where the new unit is expected.
    ASSERT_EQ(roster->Units().size(), 4u);
    ASSERT_TRUE(The::LevelController);
    // The first argument is the team, as the team check and the log line below confirm.
    AIUnit* raised = The::LevelController->CreateUnit(
        1, "skeleton", {0, 0, 5}, StrategyManager::Orders::Attack, UnitBehaviourTree::BehaviourType::Unset);
    ASSERT_NE(raised, nullptr);
    ASSERT_EQ(roster->Units().size(), 5u);
    EXPECT_EQ(roster->Units()[4].Get(), raised);
    EXPECT_EQ(raised->Team(), The::Strategy->GetTeam(1)) << "the arena's team record";
    EXPECT_TRUE(w.log->Contains("4 skeleton (team 1) created at 0.50 s"));

    Effect burn;
    // The effect is applied as a status, so its damage comes with the roster's ticks and not from
    // the ApplyEffects call alone.
    burn.targetStats = {EffectType::DealDamage};
    burn.application = EffectApplication::ApplyAsStatus;
    burn.value = 100;
    burn.tickTime = 0.5f;
    burn.effectedCategories = UnitCategory::Common;
    raised->ApplyEffects(std::span<const Effect>(&burn, 1));
    // 31 steps are about 0.517 s, one step past the tick time of 0.5 s, so the status has come due
    // once.
    w.Step(31);
    EXPECT_FALSE(raised->IsAvailable()) << "the roster ticks the unit's statuses";
    EXPECT_TRUE(w.log->Contains("4 skeleton (team 1) died at"));
}

TEST(SceneOption, TakesASceneNameAndRefusesPaths) {
    auto ok = CommandLine::Parse({"--scene", "CombatArena"});
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(ok->scene, "CombatArena");
    // A name holding a path separator is refused, whether relative or absolute, and so is an empty
    // one.
    for (const char* bad : {"../Boot", "scenes/Boot", "", "/etc/passwd"}) {
        auto r = CommandLine::Parse({"--scene", bad});
        EXPECT_FALSE(r.ok()) << bad;
    }
    // Here the option ends the list and has no value at all, unlike the empty string above.
    EXPECT_FALSE(CommandLine::Parse({"--scene"}).ok());
    EXPECT_NE(std::string(CommandLine::Usage()).find("--scene NAME"), std::string::npos);
}

} // namespace
