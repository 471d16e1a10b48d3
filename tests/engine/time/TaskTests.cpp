/*
 * Runs coroutine tasks and routines in a headless world whose frames are stepped by hand, then
 * checks in which frame they resume and what becomes of their results and exceptions. The pattern
 * is to start a coroutine, call Step and compare what it wrote. The lambda coroutines that suspend
 * take pointers as parameters rather than captures, because parameters are copied into the
 * coroutine frame while captures stay in the lambda object. Frame numbers start at 0 in a new
 * world, and some expected values count on it.
 */
#include "engine/time/Awaitables.h"
#include "engine/time/RepeatRealtime.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/RunOnWorker.h"
#include "engine/time/Task.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

using namespace Engine;

class Tasks : public testing::Test {
protected:
    TestSupport::HeadlessWorld w{0.0625f};
    size_t Exceptions() const {
        size_t n = 0;
        for (auto& e : w.log->entries) n += e.type == LogType::Exception;
        return n;
    }
};

Task<int> Twice(int x) {
    co_await NextFrame();
    co_return x * 2;
}

Task<int> SumOfTwice(int a, int b) {
    int first = co_await Twice(a);
    int second = co_await Twice(b);
    co_return first + second;
}

TEST_F(Tasks, RunAtOnceUpToTheirFirstWaitAndChainValues) {
    bool reachedWait = false;
    auto eager = [](bool* flag) -> Task<void> {
        *flag = true;
        co_await NextFrame();
    };
    Task<void> e = eager(&reachedWait);
    EXPECT_TRUE(reachedWait);
    Task<int> sum = SumOfTwice(3, 4);
    EXPECT_FALSE(sum.IsCompleted());
    // The two waits follow one another: frame 1 gives 6 and starts the second call, frame 2 gives
    // 8, and the sum of 14 is ready in that same frame.
    w.Step(2);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 14);
    EXPECT_TRUE(e.IsCompleted());
}

Task<int> Failing() {
    co_await NextFrame();
    throw std::runtime_error("load failed");
}

TEST_F(Tasks, AnExceptionReachesTheAwaiterAndIsLoggedOnlyWhenNobodyAwaits) {
    std::string caught;
    auto awaiting = [](std::string* out) -> Task<void> {
        try {
            co_await Failing();
        } catch (const std::runtime_error& e) {
            *out = e.what();
        }
    };
    Task<void> a = awaiting(&caught);
    Failing(); // dropped at once: nobody will ever see its exception
    w.Step(2);
    EXPECT_EQ(caught, "load failed");
    // The one entry comes from the dropped task; the awaited one was caught inside the coroutine.
    EXPECT_EQ(Exceptions(), 1u);

    Task<int> kept = Failing();
    w.Step(2);
    EXPECT_TRUE(kept.IsFaulted());
    EXPECT_EQ(Exceptions(), 1u);
    // Result() rethrows the stored exception, and that counts as seeing it, so letting go of the
    // handle below logs nothing.
    EXPECT_THROW(kept.Result(), std::runtime_error);
    kept = Task<int>();
    EXPECT_EQ(Exceptions(), 1u); // it was observed
}

TEST_F(Tasks, SeveralAwaitersShareOneTask) {
    Task<int> shared = Twice(21);
    auto reader = [](Task<int> t, int* out) -> Task<void> { *out = co_await t; };
    int x = 0;
    int y = 0;
    reader(shared, &x);
    reader(shared, &y);
    w.Step();
    EXPECT_EQ(x, 42);
    EXPECT_EQ(y, 42);
}

TEST_F(Tasks, WorkOnAWorkerThreadResumesOnTheMainThreadInTheNextFrame) {
    // Waiting for the work at the first poll makes the resuming frame exact however slow the worker is.
    WorkerSettings::resumeInNextFrame = true;
    std::thread::id workerId;
    std::thread::id resumedOn;
    int64_t resumedFrame = -1;
    auto chain = [](std::thread::id* worker, std::thread::id* resumed, int64_t* frame) -> Task<void> {
        int v = co_await RunOnWorker([worker] {
            *worker = std::this_thread::get_id();
            return 7;
        });
        *resumed = std::this_thread::get_id();
        *frame = Time::frameCount() * 100 + v;
    };
    const int64_t startFrame = Time::frameCount();
    Task<void> t = chain(&workerId, &resumedOn, &resumedFrame);
    EXPECT_EQ(resumedFrame, -1);
    w.Step();
    // Reset before the assertion, which leaves the test on failure: the setting is static and
    // would carry over to later tests.
    WorkerSettings::resumeInNextFrame = false;
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_NE(workerId, std::this_thread::get_id());
    // Frame and value are packed into one number: started in frame 0, the chain must store 107.
    EXPECT_EQ(resumedFrame, (startFrame + 1) * 100 + 7);
}

TEST_F(Tasks, ARepeatingLoopWaitsInRealTimeAndEndsAtOnceWhenCancelled) {
    CancellationSource source;
    std::vector<int64_t> steps;
    Task<void> loop = RepeatRealtime(source.Token(), 0.25f, [&steps]() -> Task<void> {
        steps.push_back(Time::frameCount());
        co_return;
    });
    Time::SetTimeScale(0.0f); // real-time waits ignore the scale
    w.Step(9);
    EXPECT_EQ(steps, (std::vector<int64_t>{0, 4, 8}));
    w.Step(1);
    // Cancelled after frame 10, while the next step was due in frame 12: the loop must end by
    // frame 11 without a fourth step.
    source.Cancel();
    w.Step(1);
    EXPECT_TRUE(loop.IsCompleted());
    EXPECT_EQ(steps.size(), 3u);
}

struct Holder : Component {};

TEST_F(Tasks, ARoutineAwaitingATweenResumesInTheRoutinesSlotAfterItEnds) {
    Holder& owner = *w.world.CreateGameObject("holder")->AddComponent<Holder>();
    float v = 0.0f;
    Tween t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.125f);
    // Far too long to end within three frames, so nothing but Kill can wake its awaiter. The empty
    // setter keeps it from touching v.
    Tween killed = Tweens::To([&v] { return v; }, [](float) {}, 1.0f, 5.0f);
    int64_t endedAt = -1;
    int64_t killedAt = -1;
    auto waitFor = [](Tween tw, int64_t* at) -> Routine {
        co_await tw;
        *at = Time::frameCount();
    };
    StartCoroutine(owner, waitFor(t, &endedAt));
    StartCoroutine(owner, waitFor(killed, &killedAt));
    w.Step(2); // the tween completes in frame 2's Tweens slot, after the Routines slot
    EXPECT_EQ(endedAt, -1);
    // Killed between frames, it wakes its awaiter in the next Routines slot, the same one in which
    // the finished tween's awaiter resumes.
    killed.Kill();
    w.Step(1);
    EXPECT_EQ(endedAt, 3);
    EXPECT_EQ(killedAt, 3);
}

} // namespace
