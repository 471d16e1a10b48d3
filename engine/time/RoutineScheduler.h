#pragma once

#include <memory>
#include <vector>

#include "engine/time/Routine.h"

namespace Engine {

class World;
class Component;

// Per-world routine state (World::GetOrAddService<RoutineScheduler>()). Its hooks resume waits:
// Routines slot (next frame, game and real time, conditions, tween ends, worker results), AfterFixed
// (WaitForFixedUpdate) and EndOfFrame (WaitForEndOfFrame). Within a slot, routines resume in the
// order they were started. A routine whose owner was disabled or destroyed is destroyed at the next
// slot without being resumed. An exception escaping a routine is logged (Log::Exception, channel
// "Routine") and ends only that routine. Frames still alive when the world goes are destroyed.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine now up to its first wait. An owner that is not active and enabled cannot run
    // routines: the error is logged and an empty handle returned.
    Coroutine Start(Component& owner, Routine routine);
    void Stop(Component& owner, const Coroutine& routine);
    void StopAll(Component& owner);

    // Number of routines and tasks not yet finished or stopped.
    size_t runningCount() const;

    // Frame-slot entry points (installed as world hooks).
    void RunRoutinesSlot();
    void RunFixedSlot();
    void RunEndOfFrameSlot();

    // Machinery for the awaitables.
    std::shared_ptr<detail::RoutineState> StartNested(const detail::RoutineState& parent, Routine routine);
    void AddTask(std::shared_ptr<detail::RoutineState> state, std::coroutine_handle<> frame);
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    void QueueEndOfFrame(std::shared_ptr<detail::RoutineState> state);
    void QueueFixed(std::shared_ptr<detail::RoutineState> state);

private:
    std::shared_ptr<detail::RoutineState> Launch(Routine routine, Component* owner);
    void Destroy(detail::RoutineState& state);
    void FreeFinished(detail::RoutineState& state);
    void RunQueue(std::vector<std::shared_ptr<detail::RoutineState>>& queue, detail::WaitKind kind);
    void Compact();

    World& _world;
    std::vector<int> _hooks;
    std::vector<std::shared_ptr<detail::RoutineState>> _entries;
    std::vector<std::shared_ptr<detail::RoutineState>> _endOfFrame;
    std::vector<std::shared_ptr<detail::RoutineState>> _fixed;
    int _passDepth = 0;
    bool _shuttingDown = false;
};

// Starts a routine on its owner, e.g. Engine::StartCoroutine(*this, StartLevel()).
Coroutine StartCoroutine(Component& owner, Routine routine);
// Stops one of the owner's routines (a finished, foreign or empty handle is ignored). A routine that
// stops itself or is stopped while running ends at its next wait.
void StopCoroutine(Component& owner, const Coroutine& routine);
void StopAllCoroutines(Component& owner);

} // namespace Engine
