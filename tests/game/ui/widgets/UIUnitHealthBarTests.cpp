/*
 * Checks two world-space health bars against real combat units. UIUnitHealthBar reacts to a health
 * change by moving one fill at once and letting the other follow, then shows itself for a while
 * and fades; UIStatusBar eases a single fill toward a target. Tests bind a bar to a unit, change
 * its health with ModifyHealth and step frames of 1/60 s to reach known points of each motion.
 * Both parts end by destroying the unit before its bar, since the bar must cope with either order.
 */
#include "tests/game/combat/CombatFixture.h"

#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/UIUnitHealthBar.h"
#include "game/ui/world/UIStatusBar.h"

namespace {

using namespace CombatTesting;

// A unit of 100 health and a bar with both fills and a canvas group, set up on it.
class UIUnitHealthBarTest : public CombatFixture {
protected:
    void SetUp() override {
        unit = MakeUnit(100);
        bar = MakeBar();
    }
    // Fill tweens still running at the end of a test are stopped before the bars they act on are
    // destroyed with the world.
    void TearDown() override { Engine::Tweens::KillAll(); }
    // The references and both sprite names are filled in by hand before SetupHealthBar, which
    // picks a sprite by the unit's team.
    UIUnitHealthBar* MakeBar() {
        Engine::GameObject* root = w.world.CreateGameObject("Bar");
        auto* b = root->AddComponent<UIUnitHealthBar>();
        b->canvasGroup = root->AddComponent<Engine::CanvasGroup>();
        b->healthBar = Child(root, "Health");
        b->feedbackBar = Child(root, "Feedback");
        b->greenBar = "Bars_Green";
        b->redBar = "Bars_Red";
        return b;
    }
    Engine::Image* Child(Engine::GameObject* parent, const char* name) {
        Engine::GameObject* child = w.world.CreateGameObject(name, &parent->transform());
        return child->AddComponent<Engine::Image>();
    }
    // Set up, then past the set-up's own slide to full, so the next change waits out its delay.
    void Bind() {
        bar->SetupHealthBar(unit);
        w.StepSeconds(1.0f);
    }
    float Main() const { return bar->healthBar->fillAmount(); }
    float Trail() const { return bar->feedbackBar->fillAmount(); }

    Unit* unit = nullptr;
    UIUnitHealthBar* bar = nullptr;
};

TEST_F(UIUnitHealthBarTest, SetUpFullAndHiddenInTheTeamsColour) {
    // Starts the fill at empty, so reading 1 after Bind() proves that the set-up moved it.
    bar->healthBar->SetFillAmount(0.0f);
    Bind();
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_EQ(bar->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(Main(), 1.0f);
    EXPECT_EQ(bar->healthBar->sprite, "Bars_Green");
    w.Step(10);
    EXPECT_EQ(bar->canvasGroup->alpha(), 0.0f) << "no change, nothing shown";

    // Team 1 is the opposing side here and gets the red sprite; the fixture's own unit, made
    // without a team argument, gets green.
    Unit* enemy = MakeUnit(100, 1);
    UIUnitHealthBar* other = MakeBar();
    other->SetupHealthBar(enemy);
    EXPECT_EQ(other->healthBar->sprite, "Bars_Red");
}

// The trail waits 0.3 s and then slides for 0.3 s. At 17 frames, 0.283 s, it has not moved. At 27
// frames it is half way in time, where OutQuad has covered 0.75 of the distance: 1 - 0.4 * 0.75 =
// 0.7.
TEST_F(UIUnitHealthBarTest, AHitDropsTheMainBarAtOnceAndTheTrailFollowsAfterItsDelay) {
    Bind();
    unit->ModifyHealth(-40.0f);
    EXPECT_FLOAT_EQ(Main(), 0.6f);
    EXPECT_EQ(Trail(), 1.0f);
    w.Step(17);
    EXPECT_EQ(Trail(), 1.0f) << "still waiting at 17 frames";
    w.Step(10);  // 0.45 s: half way through the OutQuad slide
    EXPECT_NEAR(Trail(), 0.7f, 1e-3f);
    w.Step(10);  // past 0.6 s
    EXPECT_FLOAT_EQ(Trail(), 0.6f);
    EXPECT_FLOAT_EQ(Main(), 0.6f);
}

// The second hit lands in the middle of the slide, with the trail at 0.7. It heads for 0.4 from
// there without a second wait, so 19 frames, about 0.317 s, are enough to finish a 0.3 s slide.
TEST_F(UIUnitHealthBarTest, ASecondHitWhileTrailingRestartsTheTrailAtOnceFromWhereItStands) {
    Bind();
    unit->ModifyHealth(-40.0f);
    w.Step(27);
    const float standing = Trail();
    ASSERT_NEAR(standing, 0.7f, 1e-3f);
    unit->ModifyHealth(-20.0f);
    EXPECT_FLOAT_EQ(Main(), 0.4f);
    w.Step();
    EXPECT_LT(Trail(), standing) << "no new delay";
    EXPECT_GT(Trail(), 0.4f);
    w.Step(18);
    EXPECT_FLOAT_EQ(Trail(), 0.4f);
}

// The two fills swap roles when health rises from 40 to 70: the trail jumps to 0.7 to show the
// goal, and the main bar stays at 0.4 before growing into it. 0.7 s covers its delay and slide.
TEST_F(UIUnitHealthBarTest, HealingJumpsTheTrailAndGrowsTheMainBar) {
    Bind();
    unit->ModifyHealth(-60.0f);
    w.StepSeconds(1.0f);
    ASSERT_FLOAT_EQ(Trail(), 0.4f);
    unit->ModifyHealth(30.0f);
    EXPECT_FLOAT_EQ(Trail(), 0.7f);
    EXPECT_FLOAT_EQ(Main(), 0.4f);
    w.StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(Main(), 0.7f);
}

TEST_F(UIUnitHealthBarTest, ShownForThreeSecondsAfterAChangeThenFadesAtRateFour) {
    Bind();
    unit->ModifyHealth(-10.0f);
    w.Step(180);
    EXPECT_EQ(bar->canvasGroup->alpha(), 1.0f);
    // The timer passes 3 s within these frames; from then each frame keeps 1 - 4/60 of the alpha.
    float alpha = 1.0f;
    int faded = 0;
    for (int i = 0; i < 3; ++i) {
        w.Step();
        if (bar->canvasGroup->alpha() < alpha) {
            EXPECT_FLOAT_EQ(bar->canvasGroup->alpha(), alpha * (1.0f - 4.0f * w.frameDelta));
            ++faded;
        }
        alpha = bar->canvasGroup->alpha();
    }
    // Rounding in the summed frame times may push the start of the fade by a frame, so one of the
    // three frames may still show full alpha.
    EXPECT_GE(faded, 2);
}

TEST_F(UIUnitHealthBarTest, ItFollowsItsUnit) {
    Bind();
    unit->transform().SetPosition({4, 0, -2});
    w.Step();
    EXPECT_EQ(bar->transform().position(), unit->GetHealthBarPosition());
}

TEST_F(UIUnitHealthBarTest, DeathHidesTheBarAndTheAvailabilityCheckBringsItBack) {
    Bind();
    bar->CheckBarAvailability();
    EXPECT_TRUE(bar->gameObject().activeSelf());
    unit->ModifyHealth(-100.0f);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    // The check must not revive the bar of a dead unit. It comes back only after Setup has given
    // the same unit health again.
    bar->CheckBarAvailability();
    EXPECT_FALSE(bar->gameObject().activeSelf());
    unit->Setup(TeamOf(0), Data(100), StrategyManager::Orders::Defend);
    ASSERT_GT(unit->Health(), 0);
    bar->CheckBarAvailability();
    EXPECT_TRUE(bar->gameObject().activeSelf());
}

// After the unit is gone the bar still holds a link to it. The availability check and the bar's
// own destruction both have to work without touching the dead unit.
TEST_F(UIUnitHealthBarTest, ABarOutlivingItsUnitIsDestroyedSafely) {
    Bind();
    w.world.Destroy(&unit->gameObject());
    w.Step();
    bar->CheckBarAvailability();
    EXPECT_FALSE(bar->gameObject().activeSelf());
    w.world.Destroy(&bar->gameObject());
    w.Step();
}

} // namespace

namespace {

// A unit of 100 health and a bar whose single fill closes its gap at rate 6. Tests call Init
// themselves, so each decides when the bar starts to follow.
class UIStatusBarTest : public CombatTesting::CombatFixture {
protected:
    void SetUp() override {
        unit = MakeUnit(100);
        Engine::GameObject* root = w.world.CreateGameObject("StatusBar");
        bar = root->AddComponent<UIStatusBar>();
        bar->fillSpeed = 6.0f;
        bar->hpBar = root->AddComponent<Engine::Image>();
    }
    Unit* unit = nullptr;
    UIStatusBar* bar = nullptr;
};

TEST_F(UIStatusBarTest, TheFillEasesTowardTheUnitsHealth) {
    bar->Init(unit);
    EXPECT_EQ(bar->targetFill(), 1.0f);
    unit->ModifyHealth(-50.0f);
    EXPECT_FLOAT_EQ(bar->targetFill(), 0.5f);
    w.Step();
    // The target drops to 0.5 at once, but the fill covers 6/60 of the gap per frame: 1 - 0.5 *
    // 0.1 = 0.95 after the first.
    EXPECT_FLOAT_EQ(bar->hpBar->fillAmount(), 1.0f - 0.5f * 6.0f * w.frameDelta);
}

TEST_F(UIStatusBarTest, ABarOutlivingItsUnitStopsFollowingAndIsDestroyedSafely) {
    bar->Init(unit);
    w.world.Destroy(&unit->gameObject());
    w.Step();
    // Called by hand with a large value while the unit is gone: the target must keep the 1 it got
    // from Init.
    bar->UpdateHealthBar(10.0f);
    EXPECT_EQ(bar->targetFill(), 1.0f);
    w.world.Destroy(&bar->gameObject());
    w.Step();
}

} // namespace
