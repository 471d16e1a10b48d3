#pragma once

#include <functional>

#include "engine/time/Cancellation.h"
#include "engine/time/Task.h"

namespace Engine {

// A cancellable loop: while the token is not cancelled, awaits step() and then waits `interval`
// seconds of real time; cancellation ends the wait early and the loop at once. Steps resume on the
// main thread. An exception from a step ends the loop (and is logged if nobody awaits the loop).
Task<void> RepeatRealtime(CancellationToken token, float interval, std::function<Task<void>()> step);

} // namespace Engine
