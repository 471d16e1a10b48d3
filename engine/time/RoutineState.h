#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class RoutineScheduler;

namespace detail {

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    GameTime,
    Realtime,
    EndOfFrame,
    FixedUpdate,
    Until,
    Routine
};

// Book-keeping of one running routine or task, shared by its frame, the scheduler and handles.
// A stopped frame is destroyed at once; a finished one waits at its final suspension until the
// scheduler frees it (a task may finish before its first call has returned).
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> frame;
    RoutineScheduler* scheduler = nullptr;
    Ref<Component> owner;
    bool owned = false;
    uint32_t disableCount = 0;

    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;
    float seconds = 0.0f;
    float elapsed = 0.0f;
    double realUntil = 0.0;
    std::function<bool()> until;

    // Routines waiting for this one to finish; a nested child this one waits for.
    std::vector<std::shared_ptr<RoutineState>> waiters;
    std::shared_ptr<RoutineState> child;

    bool running = false;
    bool finished = false;
    bool stopped = false;
    bool stopRequested = false;
    std::exception_ptr exception;
    // Tasks keep their exception for awaiters; it is logged when nobody will see it.
    bool isTask = false;
    bool detached = false;
    bool observed = false;

    bool Live() const { return frame && !finished; }
    // False once the owner is destroyed or was disabled since the start.
    bool OwnerValid() const;

    void WaitNextFrame();
    void WaitGameTime(float s);
    void WaitRealtime(float s);
    void WaitEndOfFrame();
    void WaitFixedUpdate();
    void WaitUntil(std::function<bool()> condition);
    // Suspends on another routine or task; false when it already finished (no suspension).
    bool WaitFor(const std::shared_ptr<RoutineState>& other, const std::shared_ptr<RoutineState>& self);

    // Called from the frame's final suspension.
    void Finish();
};

std::string DescribeException(const std::exception_ptr& e);

struct PromiseBase {
    std::shared_ptr<RoutineState> state;
    void unhandled_exception() noexcept { state->exception = std::current_exception(); }
};

// Wakes whoever waited for the finished frame; the scheduler frees the frame later.
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const noexcept {
        std::shared_ptr<RoutineState> state = h.promise().state;
        state->Finish();
    }
    void await_resume() const noexcept {}
};

} // namespace detail
} // namespace Engine
