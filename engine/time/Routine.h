#pragma once

#include <coroutine>
#include <memory>

#include "engine/time/RoutineState.h"

namespace Engine {

// A timed routine: a coroutine that suspends on the waits of Awaitables.h and is resumed by the
// world's RoutineScheduler. Write it as a member returning Routine and start it on its owner:
//
//     Routine StartLevel();                       // co_await WaitForSeconds(0.25f); ...
//     Engine::StartCoroutine(*this, StartLevel());
//
// A routine does nothing until started. Once its owner is disabled or destroyed it is stopped
// without being resumed, so code after a co_await may use `this`. Take parameters by value: a
// reference parameter dangles once the caller's frame is gone.
//
// `co_await Other()` inside a routine starts Other on the same owner at once and continues when it
// ends (in the same frame); stopping the outer routine stops the inner one too.
class Routine {
public:
    struct promise_type : detail::PromiseBase {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _frame(other._frame) { other._frame = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // An unstarted routine's frame is freed here.
    ~Routine();

    bool valid() const { return static_cast<bool>(_frame); }

private:
    friend class RoutineScheduler;
    friend struct RoutineAwaiter;
    explicit Routine(std::coroutine_handle<promise_type> frame) : _frame(frame) {}
    std::coroutine_handle<promise_type> Release();
    std::coroutine_handle<promise_type> _frame;
};

// co_await on an unstarted routine (see Routine).
struct RoutineAwaiter {
    Routine routine;
    bool await_ready() const noexcept { return !routine.valid(); }
    template <class P> bool await_suspend(std::coroutine_handle<P> h) { return Suspend(h.promise().state); }
    void await_resume() const noexcept {}
    bool Suspend(const std::shared_ptr<detail::RoutineState>& parent);
};
inline RoutineAwaiter operator co_await(Routine&& routine) {
    return RoutineAwaiter{std::move(routine)};
}

// Handle of a started routine. Several routines may co_await the same handle; they resume in the
// same frame the routine ends, in the order they began waiting. A routine that was stopped never
// ends, so its waiters keep waiting (until they are stopped themselves).
class Coroutine {
public:
    Coroutine() = default;

    // Started and neither finished nor stopped.
    bool IsRunning() const { return _state && _state->Live(); }
    bool IsFinished() const { return _state && _state->finished; }
    // True for any handle that came from a successful start (also after it ended).
    explicit operator bool() const { return static_cast<bool>(_state); }
    bool operator==(const Coroutine& other) const { return _state == other._state; }

    struct Awaiter {
        std::shared_ptr<detail::RoutineState> target;
        bool await_ready() const noexcept { return !target || target->finished; }
        template <class P> bool await_suspend(std::coroutine_handle<P> h) {
            return h.promise().state->WaitFor(target, h.promise().state);
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{_state}; }

private:
    friend class RoutineScheduler;
    explicit Coroutine(std::shared_ptr<detail::RoutineState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> _state;
};

} // namespace Engine
