/*
 * Alternates steps and real-time waits, checking the token again after a step so that a
 * cancellation during it skips the wait.
 */
#include "engine/time/RepeatRealtime.h"

#include "engine/time/Awaitables.h"

namespace Engine {

Task<void> RepeatRealtime(CancellationToken token, float interval, std::function<Task<void>()> step) {
    while (!token.IsCancellationRequested()) {
        co_await step();
        if (token.IsCancellationRequested()) break;
        bool waited = co_await WaitForSecondsRealtime(interval, token);
        if (!waited) break;
    }
}

} // namespace Engine
