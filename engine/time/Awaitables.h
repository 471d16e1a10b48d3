#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/time/Cancellation.h"
#include "engine/time/RoutineState.h"

namespace Engine {

// What routines and tasks co_await. Each resumes from a fixed point of the frame loop:
// - Routines slot, in start order (the first one at the frame after the wait began):
//   NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile, a tween's end, RunOnWorker;
// - AfterFixed slot, after the next fixed step's physics: WaitForFixedUpdate;
// - EndOfFrame slot of the same frame: WaitForEndOfFrame;
// - at once, when the awaited routine or task ends: a Coroutine handle, a Task, a nested Routine.
// They only work inside a Routine or Task body. g++ 12 miscompiles a co_await written inside an if or
// while condition (the frame's promise is misaddressed): await into a local first.

// Resumes in the next frame's Routines slot.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        h.promise().state->WaitNextFrame();
    }
    void await_resume() const noexcept {}
};

// Scaled game time: from the next frame on, each frame adds Time::deltaTime() to a float and resumes
// once the sum reaches `seconds` (0 or less: next frame). Stands still at time scale 0.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        h.promise().state->WaitGameTime(seconds);
    }
    void await_resume() const noexcept {}
};

// Real time (Time::realtimeSinceStartup), unaffected by the time scale; 0 means next frame. With a
// token, the wait also ends at the first frame after cancellation; co_await then gives false.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    WaitForSecondsRealtime(float s, CancellationToken t)
        : seconds(s), token(std::move(t)), cancellable(true) {}
    float seconds;
    CancellationToken token;
    bool cancellable = false;
    bool await_ready() const noexcept { return cancellable && token.IsCancellationRequested(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { Suspend(*h.promise().state); }
    // True when the whole time passed, false when cancelled.
    bool await_resume() const noexcept { return !(cancellable && token.IsCancellationRequested()); }
    void Suspend(detail::RoutineState& state) const;
};

// Resumes in the EndOfFrame slot (after drawing) of the frame it was awaited in; awaited from
// within that slot, of the next frame.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        h.promise().state->WaitEndOfFrame();
    }
    void await_resume() const noexcept {}
};

// Resumes after the physics of the next fixed step (AfterFixed slot).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        h.promise().state->WaitFixedUpdate();
    }
    void await_resume() const noexcept {}
};

// Tests the condition once per frame in the Routines slot, from the next frame on, and resumes in the
// first frame it holds. A condition that throws is logged and ends the routine.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        h.promise().state->WaitUntil(std::move(condition));
    }
    void await_resume() const noexcept {}
};

// Like WaitUntil with the condition negated: resumes in the first frame the condition is false.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        h.promise().state->WaitUntil([c = std::move(condition)] { return !c(); });
    }
    void await_resume() const noexcept {}
};

} // namespace Engine
