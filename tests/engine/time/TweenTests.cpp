/*
 * Drives tweens and sequences through a headless world frame by frame and checks values, callbacks
 * and the frame in which they come. A tween is made from a getter and a setter or by a shortcut,
 * configured by chained calls before the next Step, and then moved by the world. The returned
 * handle controls it, but dropping the handle does not stop it. The Tweening fixture supplies one
 * animated float and a count of its writes, while the parameterised tests build a world of their
 * own for each case.
 */
#include "engine/time/Sequence.h"
#include "engine/time/Time.h"
#include "engine/time/TweenManager.h"
#include "engine/time/Tweens.h"
#include "engine/scene/Transform.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Frames of 1/16 s keep every sum exact, so the tables below sit on no rounding edge.
constexpr float kFrame = 0.0625f;

class Tweening : public testing::Test {
protected:
    TestSupport::HeadlessWorld w{kFrame};
    float value = 0.0f;
    // Counting setter calls tells a silent tween from one that keeps writing the same value.
    int writes = 0;

    // Linear easing makes the expected values plain fractions: two frames of a 0.25 s tween are
    // half the way. A test that needs another curve calls SetEase again on the result.
    Tween FloatTo(float end, float duration) {
        return Tweens::To([this] { return value; },
                          [this](float v) {
                              value = v;
                              ++writes;
                          },
                          end, duration)
            .SetEase(Ease::Linear);
    }
};

struct StartSequenceCase {
    const char* name;
    float frameDelta;
};

class LevelStartSequence : public testing::TestWithParam<StartSequenceCase> {};

// Intervals of 0.25, 1.1 and 0.8 s with a callback after each: they fire in the first frame whose game
// time reaches 0.25, 1.35 and 2.15 s.
TEST_P(LevelStartSequence, FiresEachCallbackInTheFirstFrameItsGameTimeIsReached) {
    TestSupport::HeadlessWorld w{GetParam().frameDelta};
    std::vector<float> firedAt;
    auto mark = [&firedAt] { firedAt.push_back(Time::time()); };
    Tweens::NewSequence()
        .AppendInterval(0.25f)
        .AppendCallback(mark)
        .AppendInterval(1.1f)
        .AppendCallback(mark)
        .AppendInterval(0.8f)
        .AppendCallback(mark);
    // Runs past the last callback at 2.15 s, so a callback that fired twice would show in the
    // count.
    w.StepSeconds(3.0f);
    const float expected[] = {0.25f, 1.35f, 2.15f};
    ASSERT_EQ(firedAt.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The two bounds pin the exact frame: it has reached the due time, and the frame before it
        // had not. With 0.07 s frames the first callback comes at 0.28, and 0.28 - 0.07 = 0.21 is
        // still below 0.25. The tolerance absorbs the rounding of summed frame times.
        EXPECT_GE(firedAt[i], expected[i] - 1e-4f);
        EXPECT_LT(firedAt[i] - GetParam().frameDelta, expected[i] + 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LevelStartSequence,
                         testing::Values(StartSequenceCase{"Frames20ms", 0.02f},
                                         StartSequenceCase{"Frames40ms", 0.04f},
                                         StartSequenceCase{"Frames70ms", 0.07f},
                                         StartSequenceCase{"Frames60Hz", 1.0f / 60.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, ScaledTweensWaitAtTimeScaleZeroAndUnscaledOnesGoOn) {
    int fired = 0;
    Tweens::NewSequence().AppendInterval(0.25f).AppendCallback([&fired] { ++fired; });
    float unscaledValue = 0.0f;
    Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) { unscaledValue = v; }).SetEase(Ease::Linear).SetUnscaled();
    Tween scaled = FloatTo(1.0f, 0.25f);
    // Two of four frames: everything is halfway when the scale drops to zero.
    w.Step(2);
    Time::SetTimeScale(0.0f);
    float frozen = value;
    w.Step(50);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(value, frozen);
    EXPECT_FLOAT_EQ(unscaledValue, 1.0f);
    Time::SetTimeScale(1.0f);
    // The scaled tweens kept their 0.125 s of progress, so two more frames are enough to end them.
    w.Step(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(scaled.IsActive());
}

TEST_F(Tweening, KillWithoutCompletionFiresOnlyOnKillAndKeepsTheValue) {
    std::vector<std::string> calls;
    Tween t = FloatTo(10.0f, 1.0f).OnComplete([&] { calls.push_back("complete"); }).OnKill([&] {
        calls.push_back("kill");
    });
    // Eight of sixteen frames, so the value rests at 5 when the tween is killed.
    w.Step(8);
    float mid = value;
    t.Kill();
    w.Step(50);
    EXPECT_EQ(calls, std::vector<std::string>{"kill"});
    EXPECT_EQ(value, mid);
    EXPECT_FALSE(t.IsActive());

    calls.clear();
    Tween u = FloatTo(20.0f, 1.0f).OnComplete([&] { calls.push_back("complete"); }).OnKill([&] {
        calls.push_back("kill");
    });
    w.Step(2);
    // Killing with completion jumps to the end value at once, without a step, and OnComplete runs
    // before OnKill.
    u.Kill(true);
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(Tweening, KillByIdMatchesOnlyItsOwnKindOfId) {
    Tween byInt = FloatTo(1.0f, 1.0f).SetId(5);
    Tween byString = FloatTo(1.0f, 1.0f).SetId(std::string("5"));
    // A tween can hold an integer and a string id together; the second SetId does not remove it
    // from the reach of string lookups, and the text "7" must not match the integer 7.
    Tween both = FloatTo(1.0f, 1.0f).SetId(7).SetId(std::string("SpyOn"));
    EXPECT_EQ(Tweens::KillId(std::string("5")), 1);
    EXPECT_TRUE(byInt.IsActive());
    EXPECT_FALSE(byString.IsActive());
    EXPECT_EQ(Tweens::KillId(std::string("7")), 0);
    EXPECT_EQ(Tweens::KillId(5), 1);
    EXPECT_FALSE(byInt.IsActive());
    EXPECT_TRUE(both.IsActive());
    EXPECT_EQ(Tweens::KillId(std::string("SpyOn")), 1);
    EXPECT_FALSE(both.IsActive());
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float finalValue; // from 0 towards 1
    float atHalfOfSecondCycle;
};

class Loops : public testing::TestWithParam<LoopCase> {};

TEST_P(Loops, CountCyclesAndEndWhereTheirTypeLeadsThem) {
    const LoopCase& c = GetParam();
    TestSupport::HeadlessWorld w{kFrame};
    float v = 0.0f;
    int steps = 0;
    int completes = 0;
    int loopsAtComplete = -1;
    Tween t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.25f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&steps] { ++steps; })
                  .OnComplete([&] {
                      ++completes;
                      // The lambda refers to t inside t's own initialiser. That works because it
                      // runs during a later Step, when t has been assigned.
                      loopsAtComplete = t.CompletedLoops();
                  });
    // Duration covers the whole run, loops included: three cycles of 0.25 s give 0.75.
    EXPECT_FLOAT_EQ(t.Duration(), 0.25f * static_cast<float>(c.loops));
    w.Step(6); // half of the second cycle
    EXPECT_NEAR(v, c.atHalfOfSecondCycle, 1e-4f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // Four frames a cycle: the last cycle ends on frame 4 x loops.
    w.Step(4 * c.loops - 7);
    // Six frames plus 4 x loops - 7 stop one frame short of the end: for three loops that is frame
    // 11 of 12.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(t.CompletedLoops(), c.loops - 1);
    w.Step(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(loopsAtComplete, c.loops);
    // Long after the end, no counter may have moved again.
    w.Step(100);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(v, c.finalValue, 1e-4f);
    EXPECT_FALSE(t.IsActive());
}

// Yoyo ends at 0 after an even number of cycles and at 1 after an odd one. Restart begins each
// cycle at 0 again. Incremental starts a cycle where the last one ended, so it is at 1.5 halfway
// through the second and at 3 after the third.
INSTANTIATE_TEST_SUITE_P(Types, Loops,
                         testing::Values(LoopCase{"YoyoTwice", 2, LoopType::Yoyo, 0.0f, 0.5f},
                                         LoopCase{"YoyoThrice", 3, LoopType::Yoyo, 1.0f, 0.5f},
                                         LoopCase{"RestartThrice", 3, LoopType::Restart, 1.0f, 0.5f},
                                         LoopCase{"IncrementalThrice", 3, LoopType::Incremental, 3.0f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, YoyoWithAnEaseRunsTheEaseBackwards) {
    Tween t = FloatTo(1.0f, 0.25f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    w.Step(2);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    w.Step(2);
    EXPECT_NEAR(value, 1.0f, 1e-4f);
    w.Step(2); // halfway back: in-quad of 0.5 again
    // Easing the way back afresh would give 1 - 0.25 = 0.75 here, so this value tells the two
    // apart.
    EXPECT_NEAR(value, 0.25f, 1e-4f);
}

TEST_F(Tweening, ATweenWhoseTargetIsDestroyedDiesWithoutAnotherWrite) {
    GameObject* go = w.world.CreateGameObject("target");
    bool killed = false;
    // The setter writes to the fixture, not to the object; SetTarget alone ties the tween's life
    // to it. The Move below is tied to the object through its transform.
    Tween t = FloatTo(1.0f, 1.0f).SetTarget(go).OnKill([&killed] { killed = true; });
    Tween move = Tweens::Move(go->transform(), Vector3(5, 0, 0), 1.0f);
    w.Step(3);
    int before = writes;
    w.world.Destroy(go);
    w.Step(1);
    EXPECT_EQ(writes, before);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(move.IsActive());
}

TEST_F(Tweening, FromWritesItsStartAtOnceAndRelativeEndsAreOffsets) {
    value = 4.0f;
    // From swaps the roles: 10 becomes the start and is written before any frame runs, and the
    // current 4 becomes the end.
    FloatTo(10.0f, 0.25f).From();
    EXPECT_EQ(value, 10.0f);
    w.Step(4);
    EXPECT_FLOAT_EQ(value, 4.0f);

    // The end is the current 4 plus 2.
    FloatTo(2.0f, 0.25f).SetRelative();
    w.Step(4);
    EXPECT_FLOAT_EQ(value, 6.0f);
}

TEST_F(Tweening, ADelayHoldsTheStartValueAndOnStartUntilItEnds) {
    std::vector<std::string> calls;
    value = 1.0f;
    FloatTo(3.0f, 0.25f)
        .SetDelay(0.125f)
        .OnStart([&] { calls.push_back("start" + std::to_string(Time::frameCount())); })
        .OnComplete([&] { calls.push_back("complete" + std::to_string(Time::frameCount())); });
    value = 2.0f; // the start value is read when the delay ends
    w.Step(1);
    // The delay is two frames long, so the setter has not been called after the first.
    EXPECT_EQ(writes, 0);
    w.Step(1);
    EXPECT_EQ(calls, std::vector<std::string>{"start2"});
    w.Step(10);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(calls.back(), "complete6");
    // One write in each of the frames 2 to 6. The delay ends exactly in frame 2, which leaves the
    // full four frames of movement after it.
    EXPECT_EQ(writes, 5);
}

TEST_F(Tweening, WithoutAutoKillACompleteTweenCanBeRewoundAndRestarted) {
    value = 0.0f;
    // Without auto-kill the handle outlives completion: the tween stays active but no longer
    // plays, until Kill is called.
    Tween t = FloatTo(1.0f, 0.125f).SetAutoKill(false);
    w.Step(4);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    // Rewind goes back to the start and stays there, as the three idle frames show; it takes
    // Restart to play again.
    t.Rewind();
    EXPECT_FLOAT_EQ(value, 0.0f);
    w.Step(3);
    EXPECT_FLOAT_EQ(value, 0.0f);
    t.Restart();
    EXPECT_TRUE(t.IsPlaying());
    w.Step(1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    w.Step(1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.125f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, SequencesPlaceAppendJoinInsertAndPrepend) {
    float a = 0, b = 0, c = 0;
    auto tween = [](float* x, float d) {
        return Tweens::To([x] { return *x; }, [x](float v) { *x = v; }, 1.0f, d).SetEase(Ease::Linear);
    };
    std::vector<std::string> calls;
    // Before the prepend, a runs from 0 to 0.25, b from 0 to 0.125, c from 0.25 to 0.5, and the
    // callback sits at 0.125. The prepended interval moves them all by 0.125, so the callback
    // falls at 0.25 s, which is frame 4, and c ends at 0.625.
    Sequence s =
        Tweens::NewSequence()
            .Append(tween(&a, 0.25f))
            .Join(tween(&b, 0.125f))
            .Append(tween(&c, 0.25f))
            .InsertCallback(0.125f, [&] { calls.push_back("insert" + std::to_string(Time::frameCount())); })
            .PrependInterval(0.125f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.625f);
    w.Step(2); // everything moved later by the prepended interval
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_TRUE(calls.empty());
    w.Step(2);
    EXPECT_EQ(calls, std::vector<std::string>{"insert4"});
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    // Frame 8 is 0.5 s, the middle of c's span from 0.375 to 0.625.
    w.Step(4);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_TRUE(s.IsActive());
    w.Step(2);
    EXPECT_NEAR(c, 1.0f, 1e-4f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweening, ALoopingSequenceReplaysItsTweensAndCallbacksEachCycle) {
    int calls = 0;
    Sequence s = Tweens::NewSequence().Append(FloatTo(1.0f, 0.125f)).AppendCallback([&calls] { ++calls; });
    s.SetLoops(3);
    // A cycle is two frames, so frame 3 is the middle of the second one. The value is 0.5 because
    // the replay starts from 0 again, not from the 1 it had reached.
    w.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    w.Step(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(Tweening, ANestedTweenIsControlledOnlyThroughItsSequence) {
    Tween inner = FloatTo(1.0f, 0.25f).SetId(9);
    Sequence s = Tweens::NewSequence().Append(inner);
    // Once appended, the tween is out of reach of id lookups and of its own handle's Kill; it ends
    // with its sequence.
    EXPECT_EQ(Tweens::KillId(9), 0);
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    w.Step(20);
    EXPECT_EQ(writes, 0);
}

TEST_F(Tweening, DelayedCallsFireOnceInScaledOrUnscaledTime) {
    int scaled = 0;
    int unscaled = 0;
    Tweens::DelayedCall(0.125f, [&scaled] { ++scaled; });
    Tweens::DelayedCall(
        0.125f, [&unscaled] { ++unscaled; }, true);
    // Adding 100 rather than 1 makes a stray call of the killed tween stand out from the one
    // expected call.
    Tween killed = Tweens::DelayedCall(0.0625f, [&scaled] { scaled += 100; });
    killed.Kill();
    Time::SetTimeScale(0.0f);
    w.Step(10);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    Time::SetTimeScale(1.0f);
    w.Step(20);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
}

TEST_F(Tweening, KillByTargetAndKillAllWithCompletion) {
    GameObject* go = w.world.CreateGameObject("target");
    Tween move = Tweens::LocalMove(go->transform(), Vector3(1, 2, 3), 1.0f);
    Tween other = FloatTo(5.0f, 1.0f);
    // The shortcut sets the transform as the tween's target, so it is found by that address
    // without a SetTarget. FloatTo sets none and is left alone by the targeted Kill.
    EXPECT_TRUE(Tweens::IsTweening(&go->transform()));
    EXPECT_EQ(Tweens::Kill(&go->transform(), true), 1);
    EXPECT_EQ(go->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_FALSE(Tweens::IsTweening(&go->transform()));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Tweens::KillAll(true), 1);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(Tweening, TransformShortcutsEndWhereTheyShould) {
    Transform& t = w.world.CreateGameObject("t")->transform();
    Tweens::Jump(t, Vector3(4, 0, 0), 2.0f, 1, 0.25f).SetEase(Ease::Linear);
    // Halfway through a single jump, x is half of 4 and y is at the full jump height of 2.
    w.Step(2);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(t.position().y, 2.0f, 1e-4f);
    w.Step(2);
    EXPECT_EQ(t.position(), Vector3(4, 0, 0));

    Tweens::PunchScale(t, Vector3(0.5f, 0.5f, 0.5f), 1.0f, 5, 0.5f);
    Tweens::ShakePosition(t, 1.0f, Vector3(1, 1, 1), 20);
    float maxScale = 0.0f;
    // The punch swings, so its largest scale is sought over all frames instead of in a chosen one.
    // Twenty frames outlast both one-second effects, which must then leave scale and position as
    // they found them.
    for (int i = 0; i < 20; ++i) {
        w.Step();
        maxScale = std::fmax(maxScale, t.localScale().x);
    }
    EXPECT_GT(maxScale, 1.2f);
    EXPECT_EQ(t.localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(t.position(), Vector3(4, 0, 0));

    // Beyond 360: a relative full turn really turns, halfway it faces backwards.
    Tweens::Rotate(t, Vector3(0, 360, 0), 0.25f, RotateMode::Beyond360).SetRelative().SetEase(Ease::Linear);
    w.Step(2);
    // The halfway check is the one that proves the turn: 360 degrees is the same orientation as
    // none, so the end alone could not tell a full turn from standing still.
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.1f);
    w.Step(2);
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::identity()), 0.0f, 0.1f);
}

TEST_F(Tweening, ColourAndAlphaTweensChangeOnlyWhatTheyTarget) {
    Color c{1, 0, 0, 1};
    // Getter and setter pass the whole colour, so the tween must write red back unchanged.
    Tweens::ToAlpha([&c] { return c; }, [&c](Color x) { c = x; }, 0.0f, 0.25f).SetEase(Ease::Linear);
    w.Step(2);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_EQ(c.r, 1.0f);
    // The alpha tween still has two frames to run here. This one ends two frames later than that,
    // so its last write decides the final colour.
    Tweens::To([&c] { return c; }, [&c](Color x) { c = x; }, Color{0, 0, 1, 1}, 0.25f).SetEase(Ease::Linear);
    w.Step(4);
    EXPECT_EQ(c, (Color{0, 0, 1, 1}));
}

TEST_F(Tweening, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    int completes = 0;
    FloatTo(1.0f, 0.125f).OnUpdate([] { throw std::runtime_error("bad update"); }).OnComplete([&] {
        ++completes;
    });
    w.Step(4);
    // The callback threw during the run, yet the tween still reached its end and completed once.
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(w.log->entries.empty());
    EXPECT_EQ(w.log->entries.front().type, LogType::Exception);
}

} // namespace
