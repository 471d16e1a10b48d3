/*
 * Tests the from/to animations for move, scale, rotate and fade, and the easing functions, by
 * stepping a headless world with a fixed frame time and reading back transforms, colours and event
 * frames. The move tests share a rig that records the frame each loop event came on. A playing
 * animation shows its current time first and adds the frame's time afterwards: with 0.25 s frames,
 * frame 1 shows 0 and frame 5 shows 1. The tests therefore set the loop fields before the first
 * step, and the expected frame numbers all rest on this order.
 */
#include "game/presentation/animation/FromToAnimation.h"
#include "game/presentation/animation/FromToFade.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A move along x from 0 to 1, linear, with every event noted by the frame it came on.
struct MoveRig {
    // The listeners capture this, so a rig has to stay where it was built: a copy would leave them
    // writing into the first object. Loop count and loop type keep their defaults here, for the
    // tests to set.
    explicit MoveRig(float frameDelta) : h(frameDelta) {
        object = h.world.CreateGameObject("Mover");
        move = object->AddComponent<FromToMove>();
        move->ease = EasingKind::Linear;
        move->from = {0, 0, 0};
        move->to = {1, 0, 0};
        move->duration = 1.0f;
        move->onLoopStarted.AddListener([this] { started.push_back(frame); });
        move->onLoopCompleted.AddListener([this] { completed.push_back(frame); });
        move->onAllLoopsCompleted.AddListener([this] { allCompleted.push_back(frame); });
    }
    // Counts the frame before the world runs it, so events raised during the step are noted with
    // numbers that start at 1. The x is read after the step, which makes it the value that this
    // frame shows.
    float Step() {
        ++frame;
        h.Step(1);
        return object->transform().localPosition().x;
    }

    TestSupport::HeadlessWorld h;
    // Both pointers are borrowed from the world in h; nothing here deletes them.
    Engine::GameObject* object = nullptr;
    FromToMove* move = nullptr;
    int frame = 0;
    std::vector<int> started, completed, allCompleted;
};

// Each loop takes five frames because both of its ends are shown: frames 1 to 5 climb from 0 to 1,
// frames 6 to 10 fall back, and frames 11 to 15 climb again. That is why the value at each turning
// point appears twice in a row. Frames 16 to 18 show the rest at 1.
TEST(FromToAnimation, ThreeYoyoLoopsGoThereBackAndThereThenRestAtTheEnd) {
    MoveRig rig(0.25f);
    rig.move->loops = 3;
    rig.move->loopType = FromToAnimation::LoopType::Yoyo;
    std::vector<float> values;
    for (int i = 0; i < 18; ++i) values.push_back(rig.Step());
    const std::vector<float> expected = {0, .25f, .5f, .75f, 1, 1, .75f, .5f, .25f, 0, 0, .25f, .5f, .75f, 1, 1, 1, 1};
    EXPECT_EQ(values, expected);
    EXPECT_EQ(rig.started, (std::vector<int>{1, 6, 11}));
    // The third loop ends on frame 15 but is not in this list: the last loop reports through
    // onAllLoopsCompleted alone.
    EXPECT_EQ(rig.completed, (std::vector<int>{5, 10}));
    EXPECT_EQ(rig.allCompleted, (std::vector<int>{15}));
}

// A loop count of -1 never runs out, so 40 frames hold eight loops of five frames and the final
// event stays silent.
TEST(FromToAnimation, EndlessLoopsCompleteAStepEveryFifthFrame) {
    MoveRig rig(0.25f);
    rig.move->loops = -1;
    rig.move->loopType = FromToAnimation::LoopType::Restart;
    for (int i = 0; i < 40; ++i) rig.Step();
    EXPECT_EQ(rig.completed, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40}));
    EXPECT_TRUE(rig.allCompleted.empty());
}

// Frame 5 finds 1.2 s elapsed, ends the loop and keeps the remaining 0.2 s without adding its own
// 0.3 s. Frame 6 then shows 0.2 and not 0, so no time is lost between loops.
TEST(FromToAnimation, AnOvershootCarriesIntoTheNextStep) {
    MoveRig rig(0.3f);
    rig.move->loops = 2;
    rig.move->loopType = FromToAnimation::LoopType::Restart;
    for (int i = 0; i < 4; ++i) rig.Step();  // 0.3, 0.6, 0.9, 1.2
    rig.Step();                               // completes: 1.2 mod 1
    EXPECT_EQ(rig.completed, (std::vector<int>{5}));
    // The expected value repeats the same float additions as the animation, since 4 * 0.3f could
    // round differently.
    EXPECT_FLOAT_EQ(rig.move->timeElapsed, std::fmod(0.3f + 0.3f + 0.3f + 0.3f, 1.0f));
    EXPECT_NEAR(rig.move->timeElapsed, 0.2f, 1e-5f);
    EXPECT_NEAR(rig.Step(), 0.2f, 1e-5f);
}

// On paper, fifty additions of 0.02 s make one second, which frame 51 would show. Summed in float
// they stay just below 1, so the loop needs one more frame. Computing the time as frames times
// delta could shift this result.
TEST(FromToAnimation, FloatSummedTimeCompletesAOneSecondStepOnFrameFiftyTwo) {
    MoveRig rig(0.02f);
    rig.move->loops = 1;
    for (int i = 0; i < 51; ++i) rig.Step();
    EXPECT_TRUE(rig.allCompleted.empty());
    rig.Step();
    EXPECT_EQ(rig.allCompleted, (std::vector<int>{52}));
}

// The expected x is where two whole loops of the given type leave the mover.
struct FastForwardCase {
    const char* name;
    FromToAnimation::LoopType loopType;
    float expectedX;
};

class FromToFastForward : public ::testing::TestWithParam<FastForwardCase> {};

const FastForwardCase FastForwardCases[] = {
    {"YoyoEndsAtItsStart", FromToAnimation::LoopType::Yoyo, 0.0f},
    {"RestartEndsAtItsEnd", FromToAnimation::LoopType::Restart, 1.0f},
};

// Two frames in, the mover stands at 0.25 in its first loop. Two yoyo loops go to 1 and back, so
// the jump lands on 0, while two restarting loops land on 1. Both loops count as passed, and the
// final event comes once.
TEST_P(FromToFastForward, JumpsToTheEndOfAllLoops) {
    MoveRig rig(0.25f);
    rig.move->loops = 2;
    rig.move->loopType = GetParam().loopType;
    rig.Step();
    rig.Step();
    rig.move->FastForward();
    EXPECT_EQ(rig.object->transform().localPosition().x, GetParam().expectedX);
    EXPECT_EQ(rig.allCompleted.size(), 1u);
    EXPECT_EQ(rig.move->loopsPassed, 2);
    const float before = rig.object->transform().localPosition().x;
    EXPECT_EQ(rig.Step(), before) << "a finished animation stands still";
}

INSTANTIATE_TEST_SUITE_P(LoopTypes, FromToFastForward, ::testing::ValuesIn(FastForwardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FromToAnimation, ASingleCurveScalesUniformlyAndIgnoresFromAndTo) {
    TestSupport::HeadlessWorld h(0.25f);
    auto* object = h.world.CreateGameObject("Scaled");
    auto* scale = object->AddComponent<FromToScale>();
    scale->useCurve = true;
    scale->curve = Engine::AnimationCurve({{0, 2, 0, 0}, {1, 4, 0, 0}});
    // The curve runs between 2 and 4, so a 9 in the result would show that from or to had been
    // used.
    scale->from = {9, 9, 9};
    scale->to = {9, 9, 9};
    scale->duration = 1.0f;
    scale->loops = 1;
    h.Step(3);  // shows t = 0.5 on the third frame
    const Engine::Vector3 s = object->transform().localScale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
    EXPECT_FLOAT_EQ(s.x, scale->curve.Evaluate(0.5f));
    EXPECT_GT(s.x, 2.0f);
    EXPECT_LT(s.x, 4.0f);
}

// The move runs along x only and has reached 0.25, so a y of 7 can come from nowhere but
// valueOnDisable.
TEST(FromToAnimation, DisablingSetsTheValueOnDisable) {
    MoveRig rig(0.25f);
    rig.move->loops = 1;
    rig.move->setValueOnDisable = true;
    rig.move->valueOnDisable = {0, 7, 0};
    rig.Step();
    rig.Step();
    rig.move->SetEnabled(false);
    EXPECT_EQ(rig.object->transform().localPosition(), Engine::Vector3(0, 7, 0));
}

// Both movers live in one world and see the same three frames. The scaled one adds 0.25 * 0 each
// time and stays at 0; the unscaled one shows 0, 0.25 and then 0.5.
TEST(FromToAnimation, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    MoveRig game(0.25f);
    game.move->loops = 1;
    auto* realObject = game.h.world.CreateGameObject("RealTime");
    auto* real = realObject->AddComponent<FromToMove>();
    real->ease = EasingKind::Linear;
    real->to = {1, 0, 0};
    real->duration = 1.0f;
    real->loops = 1;
    real->useUnscaledTime = true;
    Engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i) game.Step();
    EXPECT_EQ(game.object->transform().localPosition().x, 0.0f);
    EXPECT_EQ(realObject->transform().localPosition().x, 0.5f);
    // The time scale is static and outlives this world, so it is put back for tests that run later
    // in the same process.
    Engine::Time::SetTimeScale(1.0f);
}

// SendUpdateRealTime shows the value for a given time at once, so no world step is needed. Each
// check uses another time, which tells a fresh write from a value left over.
TEST(FromToAnimation, ATargetWinsOverTheCodeTransformWhichWinsOverItsOwn) {
    MoveRig rig(0.25f);
    rig.move->loops = 1;
    auto* custom = rig.h.world.CreateGameObject("Custom");
    auto* authored = rig.h.world.CreateGameObject("Authored");
    rig.move->SetAnimationTarget(&custom->transform());
    rig.move->SendUpdateRealTime(0.5f);
    EXPECT_EQ(custom->transform().localPosition().x, 0.5f);
    // Once target is set it takes over, although the transform given by code is still there; that
    // one just keeps its 0.5.
    rig.move->target.Reset(&authored->transform());
    rig.move->SendUpdateRealTime(0.25f);
    EXPECT_EQ(authored->transform().localPosition().x, 0.25f);
    EXPECT_EQ(custom->transform().localPosition().x, 0.5f);
    EXPECT_EQ(rig.object->transform().localPosition().x, 0.0f);
}

// The whole part of time / duration picks the loop and its parity the direction. 1.25 is 0.25 into
// loop 1, which runs backwards and gives 1 - 0.25 = 0.75; 2.5 is halfway through loop 2, which
// runs forwards.
TEST(FromToAnimation, OverridingTheTimeOfAYoyoPicksTheDirectionOfThatStep) {
    MoveRig rig(0.25f);
    rig.move->loops = 4;
    rig.move->loopType = FromToAnimation::LoopType::Yoyo;
    rig.move->SendUpdateRealTime(1.25f);
    EXPECT_TRUE(rig.move->reverse);
    EXPECT_EQ(rig.object->transform().localPosition().x, 0.75f);
    rig.move->SendUpdateRealTime(2.5f);
    EXPECT_FALSE(rig.move->reverse);
    EXPECT_EQ(rig.object->transform().localPosition().x, 0.5f);
}

TEST(FromToAnimation, CurrentValuesBecomeFromAndToOrTheEndKeysOfSeparateCurves) {
    TestSupport::HeadlessWorld h(0.25f);
    auto* object = h.world.CreateGameObject("Rotated");
    auto* rotate = object->AddComponent<FromToRotate>();
    object->transform().SetLocalEulerAngles({0, 270, 0});
    rotate->SetCurrentAsFrom();
    // The 270 degree turn is taken over as the equal turn of -90, so an animation from it to 0
    // goes the short way.
    EXPECT_NEAR(rotate->from.y, -90.0f, 1e-3f);
    auto* scale = object->AddComponent<FromToScale>();
    scale->useCurve = true;
    scale->separateAxes = true;
    object->transform().SetLocalScale({2, 3, 4});
    scale->SetCurrentAsTo();
    // With separate axes the current scale goes into the last key of each axis curve, and the
    // first key stays untouched.
    EXPECT_EQ(scale->curveX.keys().back().value, 2.0f);
    EXPECT_EQ(scale->curveY.keys().back().value, 3.0f);
    EXPECT_EQ(scale->curveZ.keys().back().value, 4.0f);
    EXPECT_EQ(scale->curveZ.keys().front().value, 0.0f);
}

TEST(FromToAnimation, TheTotalDurationIsOneStepTimesTheLoops) {
    MoveRig rig(0.25f);
    rig.move->duration = 1.5f;
    rig.move->loops = 3;
    EXPECT_EQ(rig.move->GetTotalDuration(), 4.5f);
}

TEST(EasingFunction, SpringSettlesOnTheEndAfterOvershooting) {
    auto spring = EasingFunction::GetEasingFunction(EasingKind::Spring);
    EXPECT_FLOAT_EQ(spring(0, 1, 0), 0.0f);
    EXPECT_FLOAT_EQ(spring(0, 1, 1), 1.0f);
    const float t = 0.5f;
    // At t = 0.5 this comes to about 1.051, already past the end, so a spring from 2 to 4 shows
    // about 4.10 there.
    const float expected = (std::sin(t * 3.14159265f * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
                           (1 + 1.2f * (1 - t));
    EXPECT_NEAR(spring(2, 4, t), 2 + 2 * expected, 1e-5f);
    float highest = 0;
    for (int i = 0; i <= 100; ++i) highest = std::max(highest, spring(0, 1, i / 100.0f));
    EXPECT_GT(highest, 1.0f);
}

// The loop casts plain numbers because kinds are stored as such; a kind from 0 to 31 that misses
// either end would make an animation jump as it starts or finishes.
TEST(EasingFunction, EveryStoredKindRunsFromStartToEnd) {
    for (int kind = 0; kind <= 31; ++kind) {
        SCOPED_TRACE(kind);
        auto f = EasingFunction::GetEasingFunction(static_cast<EasingKind>(kind));
        EXPECT_NEAR(f(3, 5, 0), 3.0f, 1e-4f);
        EXPECT_NEAR(f(3, 5, 1), 5.0f, 1e-4f);
    }
    EXPECT_EQ(EasingFunction::GetEasingFunction(EasingKind::EaseOutQuad)(0, 1, 0.5f), 0.75f);
}

// The missing sprite renderer is noticed as soon as the component is added. It counts as dead at
// once, yet is gone from its object only after the next step, so the pointer is not used after
// that.
TEST(FromToFade, WithoutItsKindOfTargetItRemovesItself) {
    TestSupport::HeadlessWorld h(0.25f);
    auto* object = h.world.CreateGameObject("Plain");
    object->AddComponent<Engine::MeshRenderer>();
    auto* fade = object->AddComponent<FromToFade>();  // looks for a sprite renderer
    EXPECT_FALSE(fade->IsAlive());
    h.Step(1);
    EXPECT_EQ(object->GetComponent<FromToFade>(), nullptr);
}

// The third frame shows t = 0.5, halfway from alpha 1 to 0. The uneven red, green and blue values
// would reveal a write that touched more than alpha.
TEST(FromToFade, FadesASpriteAndACanvasGroupKeepingColour) {
    TestSupport::HeadlessWorld h(0.25f);
    auto* spriteObject = h.world.CreateGameObject("Sprite");
    auto* sprite = spriteObject->AddComponent<Engine::SpriteRenderer>();
    sprite->color = Engine::Color(0.5f, 0.25f, 1.0f, 1.0f);
    auto* fade = spriteObject->AddComponent<FromToFade>();
    fade->ease = EasingKind::Linear;
    fade->from = 1.0f;
    fade->to = 0.0f;
    fade->duration = 1.0f;
    fade->loops = 1;
    h.Step(3);
    EXPECT_EQ(sprite->color, Engine::Color(0.5f, 0.25f, 1.0f, 0.5f));

    // Fields set before the object wakes, as a scene file sets them.
    auto* groupObject = h.world.CreateGameObject("Group");
    groupObject->SetActive(false);
    auto* group = groupObject->AddComponent<Engine::CanvasGroup>();
    auto* groupFade = groupObject->AddComponent<FromToFade>();
    groupFade->rendererType = FromToFade::RendererType::CanvasGroup;
    groupObject->SetActive(true);
    groupFade->ease = EasingKind::Linear;
    groupFade->to = 1.0f;
    groupFade->duration = 1.0f;
    groupFade->loops = 1;
    // No frame has passed since the group woke, so the jump also has to work on an animation that
    // has not yet shown a value.
    groupFade->FastForward();
    EXPECT_EQ(group->alpha(), 1.0f);
}

}  // namespace
