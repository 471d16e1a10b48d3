/*
 * Steps a headless world in 0.02 s frames and checks when routines resume, in which order, and
 * what ends them. StartCoroutine runs a body at once up to its first suspending wait; after that
 * it moves on only inside w.Step. Each routine belongs to a component, and the state of that owner
 * decides whether it may start or go on. The bodies report through pointers passed as parameters,
 * because parameters are copied into the coroutine frame while lambda captures stay in the lambda
 * object, which may be gone by the time the body resumes.
 */
#include "engine/time/Awaitables.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Sets a flag when the frame holding it is destroyed.
struct FrameProbe {
    // The flag must outlive the routine. The destructor runs both when the body ends normally and
    // when a suspended frame is thrown away.
    bool* destroyed;
    ~FrameProbe() { *destroyed = true; }
};

// Serves as the owner of routines. With a list attached it also notes each Update and LateUpdate
// with the frame number, which gives fixed marks to compare resume points against.
struct Recorder : Component {
    std::vector<std::string>* events = nullptr;
    void Update() override {
        if (events) events->push_back("U" + std::to_string(Time::frameCount()));
    }
    void LateUpdate() override {
        if (events) events->push_back("L" + std::to_string(Time::frameCount()));
    }
};

class Routines : public testing::Test {
protected:
    TestSupport::HeadlessWorld w{0.02f};
    // Built from w, so it must stay declared after it: members are initialised in order of
    // declaration.
    Recorder& owner = *w.world.CreateGameObject("owner")->AddComponent<Recorder>();

    int64_t Frame() const { return Time::frameCount(); }
    size_t ExceptionCount() const {
        size_t n = 0;
        for (auto& e : w.log->entries) n += e.type == LogType::Exception;
        return n;
    }
};

// The pointer is written after the wait, so its target must live until the routine has ended or
// been stopped.
Routine WaitThenMark(float seconds, int64_t* resumedAt) {
    co_await WaitForSeconds(seconds);
    *resumedAt = Time::frameCount();
}

TEST_F(Routines, WaitForSecondsResumesInTheFrameTheFloatSumOfDeltasReachesTheWait) {
    // 0.02 s frames summed in float overshoot 1.0 only at frame 51 (decimal counting would say 50).
    struct Case {
        // A wait of 0.14 s takes eight frames because the float sum of seven deltas falls just
        // short of it. A wait of zero still lasts until the next frame.
        float seconds;
        int64_t frame;
    } cases[] = {{0.02f, 1}, {0.06f, 3}, {0.14f, 8}, {0.5f, 25}, {1.0f, 51}, {2.0f, 101}, {0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The cases share one world whose frame count keeps rising, so each measures from its own
        // start.
        int64_t start = Frame();
        // Minus one means not resumed yet. The loop below gives up after 200 frames, so a wait
        // that never ends fails the check instead of hanging.
        int64_t resumedAt = -1;
        StartCoroutine(owner, WaitThenMark(c.seconds, &resumedAt));
        while (resumedAt < 0 && Frame() - start < 200) w.Step();
        EXPECT_EQ(resumedAt - start, c.frame);
    }
}

TEST_F(Routines, GameTimeWaitsStandStillAtTimeScaleZeroAndRealtimeWaitsGoOn) {
    int64_t scaledAt = -1;
    int64_t realAt = -1;
    StartCoroutine(owner, WaitThenMark(0.1f, &scaledAt));
    auto real = [](int64_t* at) -> Routine {
        co_await WaitForSecondsRealtime(0.09f);
        *at = Time::frameCount();
    };
    StartCoroutine(owner, real(&realAt));
    w.Step(2);
    // Two frames have counted for both waits so far. The realtime wait goes on and passes 0.09 s
    // in frame 5. The scaled wait needs six frames, as five deltas sum to just under 0.1f in
    // float, so it gets its last four after the stop: 22 + 4 = 26.
    Time::SetTimeScale(0.0f);
    w.Step(20);
    EXPECT_EQ(scaledAt, -1);
    EXPECT_EQ(realAt, 5);
    Time::SetTimeScale(1.0f);
    w.Step(5);
    EXPECT_EQ(scaledAt, 26);
}

TEST_F(Routines, EachWaitResumesAtItsPointOfTheFrame) {
    std::vector<std::string> events;
    owner.events = &events;
    auto body = [](std::vector<std::string>* ev) -> Routine {
        co_await NextFrame();
        ev->push_back("next" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        ev->push_back("end" + std::to_string(Time::frameCount()));
        co_await WaitForFixedUpdate();
        ev->push_back("fixed" + std::to_string(Time::frameCount()) +
                      (Time::inFixedTimeStep() ? "in" : "out"));
        co_await WaitForSecondsRealtime(0.0f);
        ev->push_back("real" + std::to_string(Time::frameCount()));
    };
    StartCoroutine(owner, body(&events));
    w.Step(3);
    // NextFrame resumes between Update and LateUpdate, and the end-of-frame wait after LateUpdate.
    // The fixed wait, begun at the end of frame 1, resumes in frame 2 before Update. The zero
    // realtime wait begun there does not resume in the same frame but in frame 3, after Update.
    std::vector<std::string> expected = {"U1", "next1", "L1", "end1",  "fixed2in",
                                         "U2", "L2",    "U3", "real3", "L3"};
    EXPECT_EQ(events, expected);
}

TEST_F(Routines, WaitUntilAndWaitWhileTestTheirConditionOncePerFrameFromTheNextFrame) {
    int tests = 0;
    bool open = false;
    int64_t untilAt = -1;
    int64_t whileAt = -1;
    auto until = [](int* n, bool* flag, int64_t* at) -> Routine {
        co_await WaitUntil([=] {
            ++*n;
            return *flag;
        });
        *at = Time::frameCount();
    };
    auto whileClosed = [](bool* flag, int64_t* at) -> Routine {
        co_await WaitWhile([=] { return !*flag; });
        *at = Time::frameCount();
    };
    StartCoroutine(owner, until(&tests, &open, &untilAt));
    StartCoroutine(owner, whileClosed(&open, &whileAt));
    // Starting the routine does not test the condition, even though the body has already reached
    // the wait.
    EXPECT_EQ(tests, 0);
    w.Step(4);
    EXPECT_EQ(tests, 4);
    // Changed between frames, so the fifth test, in frame 5, is the first to see it. The sixth
    // frame adds no test, as the wait is over.
    open = true;
    w.Step(2);
    EXPECT_EQ(tests, 5);
    EXPECT_EQ(untilAt, 5);
    EXPECT_EQ(whileAt, 5);
}

// The two flags tell a stopped routine from a finished one: both end with the frame destroyed, but
// only a finished one has set resumed.
Routine Probed(bool* destroyed, bool* resumed) {
    FrameProbe probe{destroyed};
    co_await NextFrame();
    *resumed = true;
}

TEST_F(Routines, AnOwnerThatIsDisabledOrDestroyedStopsItsRoutinesWithoutResumingThem) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and get the world
        // and the owner as arguments.
        void (*act)(TestSupport::HeadlessWorld&, Recorder&);
    } cases[] = {
        {"component disabled", [](TestSupport::HeadlessWorld&, Recorder& r) { r.SetEnabled(false); }},
        {"object deactivated",
         [](TestSupport::HeadlessWorld&, Recorder& r) { r.gameObject().SetActive(false); }},
        {"disabled and enabled again",
         [](TestSupport::HeadlessWorld&, Recorder& r) {
             // Disabling already ends the routine, and enabling again does not bring it back.
             r.SetEnabled(false);
             r.SetEnabled(true);
         }},
        {"component destroyed", [](TestSupport::HeadlessWorld& hw, Recorder& r) { hw.world.Destroy(&r); }},
        {"object destroyed",
         [](TestSupport::HeadlessWorld& hw, Recorder& r) { hw.world.Destroy(&r.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new owner, as some actions destroy it. The reference is not used after
        // the action and the step that follows.
        Recorder& r = *w.world.CreateGameObject(c.name)->AddComponent<Recorder>();
        bool destroyed = false;
        bool resumed = false;
        StartCoroutine(r, Probed(&destroyed, &resumed));
        c.act(w, r);
        // The flags are read after a full frame, so the test does not demand that the coroutine
        // frame is freed inside the action itself.
        w.Step();
        EXPECT_FALSE(resumed);
        EXPECT_TRUE(destroyed);
    }
}

TEST_F(Routines, SeveralRoutinesAwaitingOneResumeInOrderInTheFrameItEnds) {
    std::vector<std::pair<std::string, int64_t>> order;
    Coroutine target = StartCoroutine(owner, [](std::vector<std::pair<std::string, int64_t>>* o) -> Routine {
        co_await WaitForSeconds(0.1f);
        o->emplace_back("target", Time::frameCount());
    }(&order));
    auto waiter = [](Coroutine c, std::vector<std::pair<std::string, int64_t>>* o,
                     std::string name) -> Routine {
        co_await c;
        o->emplace_back(name, Time::frameCount());
    };
    StartCoroutine(owner, waiter(target, &order, "a"));
    StartCoroutine(owner, waiter(target, &order, "b"));
    w.Step(10);
    ASSERT_EQ(order.size(), 3u);
    // The end frame is taken from the first entry, as this test is about order: the waiters resume
    // in that same frame, in the order in which they began to wait.
    int64_t end = order[0].second;
    EXPECT_GT(end, 1);
    std::vector<std::pair<std::string, int64_t>> expected = {{"target", end}, {"a", end}, {"b", end}};
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(target.IsFinished());
    // Awaiting a finished routine does not suspend.
    bool passed = false;
    StartCoroutine(owner, [](Coroutine c, bool* p) -> Routine {
        co_await c;
        *p = true;
    }(target, &passed));
    // True without any step in between, so the body ran straight through the await.
    EXPECT_TRUE(passed);
}

TEST_F(Routines, ARoutineAwaitingADestroyedOwnersRoutineIsNotResumed) {
    Recorder& other = *w.world.CreateGameObject("other")->AddComponent<Recorder>();
    bool otherFrameDestroyed = false;
    bool otherResumed = false;
    Coroutine foreign = StartCoroutine(other, Probed(&otherFrameDestroyed, &otherResumed));
    bool waiterResumed = false;
    bool waiterDestroyed = false;
    StartCoroutine(owner, [](Coroutine c, bool* resumed, bool* destroyed) -> Routine {
        FrameProbe probe{destroyed};
        co_await c;
        *resumed = true;
    }(foreign, &waiterResumed, &waiterDestroyed));
    // Losing its owner stops the foreign routine but does not count as finishing for the one that
    // awaits it. The waiter stays suspended until its own owner stops it below.
    w.world.Destroy(&other.gameObject());
    w.Step(5);
    EXPECT_FALSE(otherResumed);
    EXPECT_TRUE(otherFrameDestroyed);
    EXPECT_FALSE(foreign.IsRunning());
    EXPECT_FALSE(waiterResumed);
    EXPECT_FALSE(waiterDestroyed); // still waiting on its own live owner
    StopAllCoroutines(owner);
    EXPECT_TRUE(waiterDestroyed);
}

TEST_F(Routines, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    int ticks = 0;
    // Never ends by itself. It ticks in frames 1, 2 and 3, so it keeps running in the frame of the
    // throw and after it.
    StartCoroutine(owner, [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*n;
        }
    }(&ticks));
    Coroutine failing = StartCoroutine(owner, []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }());
    w.Step(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(failing.IsRunning());
    ASSERT_EQ(ExceptionCount(), 1u);
    EXPECT_NE(w.log->entries.back().message.find("boom"), std::string::npos);
}

TEST_F(Routines, ANestedRoutineRunsAtOnceOnTheSameOwnerAndStopsWithItsParent) {
    std::vector<std::string> order;
    // Suspends once, so each call takes one frame from its first mark to its second.
    auto inner = [](std::vector<std::string>* o) -> Routine {
        o->push_back("inner" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        o->push_back("inner-end" + std::to_string(Time::frameCount()));
    };
    // The captured inner is read again after a wait, so outer must be a named variable that lives
    // through all the steps; a temporary lambda would be gone by then.
    auto outer = [inner](std::vector<std::string>* o) -> Routine {
        co_await inner(o);
        o->push_back("outer" + std::to_string(Time::frameCount()));
        co_await inner(o);
        o->push_back("outer-end" + std::to_string(Time::frameCount()));
    };
    Coroutine c = StartCoroutine(owner, outer(&order));
    w.Step(2);
    // When inner ends in frame 1, outer goes on in that frame and starts the second inner there,
    // with no frame lost in between.
    std::vector<std::string> expected = {"inner0", "inner-end1", "outer1",
                                         "inner1", "inner-end2", "outer-end2"};
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(c.IsFinished());
    order.clear();
    Coroutine d = StartCoroutine(owner, outer(&order));
    // Stopped while waiting inside inner. The start in frame 2 has already written "inner2", and
    // neither inner's end nor outer's marks follow.
    StopCoroutine(owner, d);
    w.Step(3);
    EXPECT_EQ(order, std::vector<std::string>{"inner2"});
}

TEST_F(Routines, AnInactiveOwnerCannotStartARoutine) {
    owner.SetEnabled(false);
    bool destroyed = false;
    bool resumed = false;
    Coroutine c = StartCoroutine(owner, Probed(&destroyed, &resumed));
    // A refused start gives an empty handle and an error in the log, not an exception.
    EXPECT_FALSE(c);
    ASSERT_FALSE(w.log->entries.empty());
    EXPECT_EQ(w.log->entries.back().type, LogType::Error);
    // The refused routine is not kept for later: enabling the owner does not start it.
    owner.SetEnabled(true);
    w.Step(2);
    EXPECT_FALSE(resumed);
}

TEST_F(Routines, ARoutineStoppingItselfEndsAtItsNextWait) {
    bool destroyed = false;
    bool afterStop = false;
    bool afterWait = false;
    StartCoroutine(owner, [](Recorder* self, bool* d, bool* a, bool* b) -> Routine {
        FrameProbe probe{d};
        co_await NextFrame();
        // Called from inside the running body, whose frame cannot be destroyed while it executes.
        // The body therefore runs on to its next wait, and there the routine ends and its frame is
        // destroyed.
        StopAllCoroutines(*self);
        *a = true;
        co_await NextFrame();
        *b = true;
    }(&owner, &destroyed, &afterStop, &afterWait));
    w.Step(3);
    EXPECT_TRUE(afterStop);
    EXPECT_FALSE(afterWait);
    EXPECT_TRUE(destroyed);
}

} // namespace
