#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/time/RoutineState.h"

namespace Engine {

namespace detail {

template <class T> struct TaskState : RoutineState { std::optional<T> value; };
template <> struct TaskState<void> : RoutineState {};

// Registers a new task with the current world's scheduler; throws std::logic_error without a world.
std::shared_ptr<RoutineState> RegisterTask(std::shared_ptr<RoutineState> state,
                                           std::coroutine_handle<> frame);
// Logs a task's exception that nobody awaited.
void LogUnobservedTaskException(RoutineState& state);

// Held by every copy of a Task; when the last copy goes, nobody can await the task any more.
struct TaskObserver {
    explicit TaskObserver(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    TaskObserver(const TaskObserver&) = delete;
    TaskObserver& operator=(const TaskObserver&) = delete;
    ~TaskObserver();
    std::shared_ptr<RoutineState> state;
};

template <class T, class Promise> struct TaskPromiseBase : PromiseBase {
    std::shared_ptr<TaskState<T>> typed = std::make_shared<TaskState<T>>();
    TaskPromiseBase() {
        typed->isTask = true;
        state = typed;
    }
    // Runs the body at once, up to its first wait (like a hot task).
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Called from get_return_object, before the body runs.
    void Register() {
        RegisterTask(state, std::coroutine_handle<Promise>::from_promise(static_cast<Promise&>(*this)));
    }
    FinalAwaiter final_suspend() noexcept { return {}; }
};

} // namespace detail

// An asynchronous chain that yields a T. Unlike a Routine it starts running when called (up to its
// first wait), has no owner, and is not stopped by any component's disabling; it lives until it
// ends or the world goes. Copies share the task: any number of routines or tasks may co_await it;
// they resume in the frame it ends. `co_await task` returns the value or rethrows the task's
// exception. An exception nobody awaits is logged as an exception. Needs a current world.
// Take parameters by value.
template <class T = void> class Task {
public:
    struct promise_type : detail::TaskPromiseBase<T, promise_type> {
        Task get_return_object() {
            this->Register();
            return Task(this->typed);
        }
        template <class U> void return_value(U&& v) { this->typed->value.emplace(std::forward<U>(v)); }
    };

    Task() = default;

    bool IsCompleted() const { return _observer && _observer->state->finished; }
    bool IsFaulted() const { return IsCompleted() && _observer->state->exception; }
    // The value of a completed task; rethrows its exception; std::logic_error while running.
    const T& Result() const {
        auto& s = State();
        if (!s.finished) throw std::logic_error("task result read before completion");
        s.observed = true;
        if (s.exception) std::rethrow_exception(s.exception);
        return *s.value;
    }

    struct Awaiter {
        std::shared_ptr<detail::TaskState<T>> target;
        bool await_ready() const noexcept { return target->finished; }
        template <class P> bool await_suspend(std::coroutine_handle<P> h) {
            return h.promise().state->WaitFor(target, h.promise().state);
        }
        T await_resume() const {
            target->observed = true;
            if (target->exception) std::rethrow_exception(target->exception);
            return *target->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{TypedState()}; }

private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> state)
        : _observer(std::make_shared<detail::TaskObserver>(std::move(state))) {}
    detail::TaskState<T>& State() const { return *TypedState(); }
    std::shared_ptr<detail::TaskState<T>> TypedState() const {
        if (!_observer) throw std::logic_error("empty task");
        return std::static_pointer_cast<detail::TaskState<T>>(_observer->state);
    }
    std::shared_ptr<detail::TaskObserver> _observer;
};

template <> class Task<void> {
public:
    struct promise_type : detail::TaskPromiseBase<void, promise_type> {
        Task get_return_object() {
            this->Register();
            return Task(this->typed);
        }
        void return_void() noexcept {}
    };

    Task() = default;

    bool IsCompleted() const { return _observer && _observer->state->finished; }
    bool IsFaulted() const { return IsCompleted() && _observer->state->exception; }
    // Rethrows the exception of a faulted task; std::logic_error while running.
    void Result() const {
        auto& s = *State();
        if (!s.finished) throw std::logic_error("task result read before completion");
        s.observed = true;
        if (s.exception) std::rethrow_exception(s.exception);
    }

    struct Awaiter {
        std::shared_ptr<detail::RoutineState> target;
        bool await_ready() const noexcept { return target->finished; }
        template <class P> bool await_suspend(std::coroutine_handle<P> h) {
            return h.promise().state->WaitFor(target, h.promise().state);
        }
        void await_resume() const {
            target->observed = true;
            if (target->exception) std::rethrow_exception(target->exception);
        }
    };
    Awaiter operator co_await() const { return Awaiter{State()}; }

private:
    explicit Task(std::shared_ptr<detail::TaskState<void>> state)
        : _observer(std::make_shared<detail::TaskObserver>(std::move(state))) {}
    const std::shared_ptr<detail::RoutineState>& State() const {
        if (!_observer) throw std::logic_error("empty task");
        return _observer->state;
    }
    std::shared_ptr<detail::TaskObserver> _observer;
};

} // namespace Engine
