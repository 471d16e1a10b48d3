/*
 * Gives the real-time wait its two paths: a plain timed wait, or a polled condition ending at
 * cancellation or a deadline fixed on suspension.
 */
#include "engine/time/Awaitables.h"

#include "engine/time/Time.h"

namespace Engine {

void WaitForSecondsRealtime::Suspend(detail::RoutineState& state) const {
    if (!cancellable) {
        state.WaitRealtime(seconds);
        return;
    }
    double until = Time::realtimeSinceStartupAsDouble() + static_cast<double>(seconds);
    state.WaitUntil([token = token, until] {
        return token.IsCancellationRequested() || Time::realtimeSinceStartupAsDouble() >= until;
    });
}

} // namespace Engine
