#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/RunOnWorker.h"
#include "engine/time/Time.h"
#include "game/ai/AIUnit.h"
#include "game/combat/CombatInitiator.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/Level.h"
#include "game/foundation/core/The.h"
#include "tests/app/InProcessScene.h"

namespace {

// The battle scene as shipped, entered for the first battle with the army the first barracks level
// recruits: three skeletons.
class FirstBattleArmy : public TestSupport::InProcessScene {
protected:
    FirstBattleArmy() {
        // The load's worker step resumes in the next frame and draws are seeded: the same battle every run.
        Engine::WorkerSettings::resumeInNextFrame = true;
        Engine::Random::InitState(1);
        CombatInstance::AddToArmy("skeleton", 3);
    }
    ~FirstBattleArmy() override { Engine::WorkerSettings::resumeInNextFrame = false; }
};

TEST_F(FirstBattleArmy, ThreeSkeletonsAloneTakeTheFirstLevel) {
    auto loaded = w.world.scenes().LoadSceneNow("__CombatScene");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    w.StepSeconds(6.0f);
    Level* level = w.world.FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject().name, "Level_01");
    int army = 0;
    for (AIUnit* unit : w.world.FindObjectsOfType<AIUnit>()) army += unit->GetTeamId() == 0 ? 1 : 0;
    EXPECT_EQ(army, 3);
    auto* initiator = w.world.FindObjectOfType<CombatInitiator>();
    ASSERT_NE(initiator, nullptr);
    // The player's character stays at its spawn: only the army fights.
    initiator->OnStartBattle();
    const int begun = Engine::Time::frameCount();

    int ended = -1;
    for (int i = 0; i < 120 * 60 && ended < 0; ++i) {
        w.Step();
        if (w.log->Contains("battle ended")) ended = Engine::Time::frameCount();
    }
    ASSERT_GE(ended, 0) << "the battle never ended";
    EXPECT_TRUE(w.log->Contains("battle ended: victory"));
    EXPECT_FALSE(w.log->Contains("battle ended: defeat"));
    EXPECT_EQ(ended - begun, 2922) << "the statue falls 48.7 s after the army is sent in";
}

} // namespace
