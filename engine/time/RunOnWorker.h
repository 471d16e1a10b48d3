#pragma once

#include <chrono>
#include <coroutine>
#include <future>
#include <type_traits>
#include <utility>

#include "engine/time/Task.h"

namespace Engine {

// Headless runs step frames faster than real time, so a poll would let a varying number of frames pass
// while the worker runs; with this set, the first poll waits for the work instead, and a run with the
// same input always resumes in the same frame.
struct WorkerSettings {
    static inline bool resumeInNextFrame = false;
};

namespace detail {
template <class R> struct WorkerAwaiter {
    std::future<R> future;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        h.promise().state->WaitUntil([f = &future] {
            if (WorkerSettings::resumeInNextFrame) f->wait();
            return f->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    }
    R await_resume() { return future.get(); }
};
} // namespace detail

// Runs `work` on a worker thread; the awaiting chain resumes on the main thread in the Routines slot
// of the first frame after the work finished (polled once per frame), with its value or exception.
// If the world goes first, its destruction waits for the work to end. `work` must not touch scene
// objects.
template <class F> Task<std::invoke_result_t<F>> RunOnWorker(F work) {
    using R = std::invoke_result_t<F>;
    // A named awaiter: g++ 12 mishandles the temporary of `co_return co_await ...`.
    detail::WorkerAwaiter<R> worker{std::async(std::launch::async, std::move(work))};
    if constexpr (std::is_void_v<R>) {
        co_await worker;
    } else {
        R value = co_await worker;
        co_return value;
    }
}

} // namespace Engine
