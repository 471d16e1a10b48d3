/*
 * Registers a new task's state with the current world's RoutineScheduler, and logs a finished
 * task's exception if nobody has observed it by the time the observer goes.
 */
#include "engine/time/Task.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/RoutineScheduler.h"

namespace Engine::detail {

std::shared_ptr<RoutineState> RegisterTask(std::shared_ptr<RoutineState> state,
                                           std::coroutine_handle<> frame) {
    World* world = World::CurrentOrNull();
    if (!world) throw std::logic_error("a task needs a current world");
    world->GetOrAddService<RoutineScheduler>().AddTask(state, frame);
    return state;
}

void LogUnobservedTaskException(RoutineState& state) {
    // Marked first, so the check in ~TaskObserver does not report the same exception again.
    state.observed = true;
    Log::Exception("Task", DescribeException(state.exception));
}

TaskObserver::~TaskObserver() {
    if (!state) return;
    state->detached = true;
    if (state->finished && state->exception && !state->observed) LogUnobservedTaskException(*state);
}

} // namespace Engine::detail
