/*
 * Checks the level timer's countdown text, warning colours, pulse, time extension and ribbons. The
 * tests set the level clock directly and step one frame to let the timer read it, while further
 * steps advance only the tweens. Saved state, game time and tweens are shared, so the fixture
 * resets them between tests.
 */
#include <gtest/gtest.h>

#include "engine/time/Tweens.h"
#include "engine/ui/Text.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/save/SaveController.h"
#include "game/ui/hud/UILevelTimer.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// A timer with its texts and ribbons; the test holds the level clock.
class UILevelTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameTime::ResetForTests();
        SaveController::ResetForTests();
        Engine::GameObject* root = w.world.CreateGameObject("Timer");
        timer = root->AddComponent<UILevelTimer>();
        timer->text = Child("Text")->AddComponent<Engine::Text>();
        timer->levelText = Child("Level")->AddComponent<Engine::Text>();
        timer->warning = Child("Warning");
        timer->objective = Child("Objective");
        // Both ribbons start hidden, so one found active was switched on by the timer.
        timer->warning->SetActive(false);
        timer->objective->SetActive(false);
    }
    void TearDown() override {
        Engine::Tweens::KillAll();
        GameTime::ResetForTests();
        SaveController::ResetForTests();
    }
    Engine::GameObject* Child(const char* name) {
        return w.world.CreateGameObject(name, &timer->transform());
    }
    // Moves the clock to an absolute time and runs one frame, which is part of any pulse that
    // starts in it.
    void At(float clock) {
        GameTime::timePassed = clock;
        w.Step();
    }
    const std::string& Shown() const { return timer->text->text(); }

    TestSupport::HeadlessWorld w;
    UILevelTimer* timer = nullptr;
    int timeOuts = 0;
};

TEST_F(UILevelTimerTest, ShowsMinutesAndWholeSecondsLeft) {
    SaveController::General().scenarioIndex = 4;
    timer->Init(90.0f, 10, 5, [this] { ++timeOuts; });
    EXPECT_EQ(timer->levelText->text(), "LEVEL 4");
    At(0.0f);
    EXPECT_EQ(Shown(), "1:30");
    At(80.5f);
    // 90 - 80.5 leaves 9.5 s, and the label drops the fraction.
    EXPECT_EQ(Shown(), "0:09");
    EXPECT_FLOAT_EQ(timer->Remaining(), 9.5f);
}

TEST_F(UILevelTimerTest, NothingCountsBeforeInit) {
    At(3.0f);
    EXPECT_EQ(Shown(), "");
}

TEST_F(UILevelTimerTest, CrossingTheLimitShowsZeroAndTimesOutOnce) {
    timer->Init(90.0f, 10, 5, [this] { ++timeOuts; });
    At(89.99f);
    EXPECT_EQ(timeOuts, 0);
    // Jumps past the limit, where 90 - 91.5 would be -1.5; both label and remaining time stop at
    // zero.
    At(91.5f);
    EXPECT_EQ(Shown(), "0:00") << "never a negative time";
    EXPECT_EQ(timer->Remaining(), 0.0f);
    EXPECT_EQ(timeOuts, 1);
    At(95.0f);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(Shown(), "0:00");
}

TEST_F(UILevelTimerTest, RedAndPulseSwitchOnOnceEachBelowTheirThresholds) {
    timer->Init(90.0f, 10, 5, nullptr);
    // Leaves 9.5 s, below the red threshold of 10 but above the pulse threshold of 5.
    At(80.5f);
    EXPECT_EQ(timer->text->color(), Engine::Color::red());
    w.Step(5);
    EXPECT_EQ(timer->text->transform().localScale().x, 1.0f) << "red, not yet pulsing";
    At(85.5f);
    // One frame past the peak of 1.25, so the scale is high but already falling.
    w.Step(15);
    EXPECT_GT(timer->text->transform().localScale().x, 1.2f);
    EXPECT_LE(timer->text->transform().localScale().x, 1.25f);
    // Once: a later frame does not restart the pulse from scale 1.
    At(85.6f);
    EXPECT_GT(timer->text->transform().localScale().x, 1.1f);
}

TEST_F(UILevelTimerTest, ThePulseSwingsBetweenOneAndAQuarterMoreAQuarterSecondEachWay) {
    timer->Init(90.0f, 10, 5, nullptr);
    At(84.0f);
    ASSERT_EQ(timer->text->transform().localScale().x, 1.0f);
    At(85.5f);
    // The frame that crosses the threshold starts the pulse; each leg is 15 frames.
    w.Step(14);
    EXPECT_FLOAT_EQ(timer->text->transform().localScale().x, 1.25f);
    w.Step(15);
    EXPECT_FLOAT_EQ(timer->text->transform().localScale().x, 1.0f);
    w.Step(15);
    EXPECT_FLOAT_EQ(timer->text->transform().localScale().x, 1.25f);
}

TEST_F(UILevelTimerTest, AnExtensionCountsUpOverOneSecondAndClearsTheWarnings) {
    // Thresholds of 15 and 12 s put both warnings on at 10 s left, so the extension has both to
    // clear.
    timer->Init(90.0f, 15, 12, nullptr);
    At(80.0f);
    ASSERT_EQ(Shown(), "0:10");
    ASSERT_EQ(timer->text->color(), Engine::Color::red());
    timer->ExtendTimer(60);
    EXPECT_EQ(timer->text->color(), Engine::Color::white());
    EXPECT_EQ(timer->text->transform().localScale(), Engine::Vector3::one());
    // Half of the one-second count from 0:10 up to 1:10, so neither end may show.
    w.Step(30);
    EXPECT_NE(Shown(), "0:10");
    EXPECT_NE(Shown(), "1:10");
    // One frame beyond the full second, so the count has certainly ended. The clock still stands
    // at 80: 90 + 60 - 80 = 70 s.
    w.Step(31);
    EXPECT_EQ(Shown(), "1:10");
    EXPECT_EQ(timer->text->color(), Engine::Color::white());
    // Leaves 14 s of the extended 150, under 15 but not 12: red returns without the pulse, so both
    // thresholds were armed again.
    At(136.0f);
    EXPECT_EQ(Shown(), "0:14");
    EXPECT_EQ(timer->text->color(), Engine::Color::red());
    EXPECT_EQ(timer->text->transform().localScale().x, 1.0f);
    // With 11 s left the second threshold is crossed too.
    At(139.0f);
    w.Step(5);
    EXPECT_GT(timer->text->transform().localScale().x, 1.0f) << "pulsing again";
}

struct RibbonCase {
    const char* name;
    int32_t scenarioIndex;
    float clock;
    bool shown;
};

class UILevelTimerRibbon : public UILevelTimerTest, public ::testing::WithParamInterface<RibbonCase> {};

TEST_P(UILevelTimerRibbon, TheObjectiveRibbonComesAfterFiveSecondsFromTheSecondLevelOn) {
    SaveController::General().scenarioIndex = GetParam().scenarioIndex;
    // A long level keeps the time warnings out of the ribbon tests.
    timer->Init(600.0f, 10, 5, nullptr);
    At(GetParam().clock);
    EXPECT_EQ(timer->objective->activeSelf(), GetParam().shown);
    EXPECT_FALSE(timer->warning->activeSelf());
}

// The rows pin both limits: index 2 is too early a level even at 6 s, and at index 3 exactly 5 s
// is not yet enough.
const RibbonCase kRibbons[] = {
    {"FirstLevels", 2, 6.0f, false},
    {"LaterLevelEarly", 3, 5.0f, false},
    {"LaterLevelAfterFiveSeconds", 3, 5.5f, true},
};
INSTANTIATE_TEST_SUITE_P(Table, UILevelTimerRibbon, ::testing::ValuesIn(kRibbons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UILevelTimerTest, TheEnemyWarningRibbonComesAfterItsTime) {
    timer->warningAfterSeconds = 20.0f;
    timer->Init(600.0f, 10, 5, nullptr);
    // The time must be exceeded, so the ribbon is still hidden at exactly 20 s.
    At(20.0f);
    EXPECT_FALSE(timer->warning->activeSelf());
    At(20.5f);
    EXPECT_TRUE(timer->warning->activeSelf());
}

} // namespace
