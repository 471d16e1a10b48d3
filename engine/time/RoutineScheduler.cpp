/*
 * Keeps the list of started routines and tasks and resumes each one when its wait is over. Launch
 * and AddTask enter a state in _entries, and Resume runs its frame up to the next wait. The
 * Routines slot polls the list, while the fixed and end-of-frame slots drain queues filled by the
 * waits themselves. Ending a routine and dropping its entry are separate steps: Compact erases
 * entries only when _passDepth is zero, so indices stay valid during a pass.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

using detail::RoutineState;
using detail::WaitKind;

RoutineScheduler::RoutineScheduler(World& world) : _world(world) {
    _hooks.push_back(_world.AddHook(FrameSlot::Routines, [this] { RunRoutinesSlot(); }));
    _hooks.push_back(_world.AddHook(FrameSlot::AfterFixed, [this] { RunFixedSlot(); }));
    _hooks.push_back(_world.AddHook(FrameSlot::EndOfFrame, [this] { RunEndOfFrameSlot(); }));
}

RoutineScheduler::~RoutineScheduler() {
    // The hooks capture this, so they are removed before anything is torn down.
    for (int id : _hooks) _world.RemoveHook(id);
    _shuttingDown = true;
    // Destroying a frame runs the destructors of its locals, which may call back into the
    // scheduler; the local list stays unchanged under the loop, and Start refuses new routines by
    // now.
    auto entries = std::move(_entries);
    for (auto& e : entries) {
        if (e->Live()) Destroy(*e);
        // Destroy ignores finished routines, so their frames are freed here.
        FreeFinished(*e);
    }
}

Coroutine RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid() || _shuttingDown) return {};
    if (!owner.IsAlive() || !owner.isActiveAndEnabled()) {
        Log::Error("Routine", "Coroutine couldn't be started because the game object '" + owner.name() +
                                  "' is inactive or the component is disabled");
        return {};
    }
    return Coroutine(Launch(std::move(routine), &owner));
}

// The child gets the parent's owner, or none if the parent has none. If the owner is gone the
// result is null and the child never runs; its frame is freed along with the routine argument.
std::shared_ptr<RoutineState> RoutineScheduler::StartNested(const RoutineState& parent, Routine routine) {
    Component* owner = parent.owned ? parent.owner.Get() : nullptr;
    if (parent.owned && !owner) return nullptr;
    return Launch(std::move(routine), owner);
}

std::shared_ptr<RoutineState> RoutineScheduler::Launch(Routine routine, Component* owner) {
    // Takes the frame out of the Routine, whose destructor would otherwise destroy it on return.
    auto frame = routine.Release();
    auto state = std::make_shared<RoutineState>();
    state->frame = frame;
    state->scheduler = this;
    if (owner) {
        state->owned = true;
        state->owner.Reset(owner);
        state->disableCount = owner->disableCount();
    }
    // Must be set before the first resume, because the awaiters find the state through the
    // promise.
    frame.promise().state = state;
    // Listed before it runs, so routines it starts come after it in the resume order.
    _entries.push_back(state);
    Resume(state);
    return state;
}

// Only lists the frame; unlike Launch, it does not run it.
void RoutineScheduler::AddTask(std::shared_ptr<RoutineState> state, std::coroutine_handle<> frame) {
    state->frame = frame;
    state->scheduler = this;
    _entries.push_back(std::move(state));
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (!state->Live() || state->running) return;
    if (state->stopRequested || !state->OwnerValid()) {
        Destroy(*state);
        return;
    }
    // Cleared before resuming, because the frame records its next wait while it runs.
    state->wait = WaitKind::None;
    state->until = nullptr;
    state->running = true;
    // Counts as a pass, so a Compact reached from inside the frame does nothing.
    ++_passDepth;
    state->frame.resume();
    --_passDepth;
    state->running = false;
    // Carries out a stop requested during the run, now that the frame is suspended.
    if (state->Live() && state->stopRequested) Destroy(*state);
}

void RoutineScheduler::FreeFinished(RoutineState& state) {
    if (!state.frame || !state.finished) return;
    auto frame = state.frame;
    state.frame = nullptr;
    frame.destroy();
}

void RoutineScheduler::Destroy(RoutineState& state) {
    if (!state.Live()) return;
    // Destroying a coroutine that is not suspended is undefined behaviour, so the stop is only
    // noted and Resume completes it.
    if (state.running) {
        state.stopRequested = true;
        return;
    }
    auto frame = state.frame;
    // Cleared before destroy: if a destructor in the frame leads back here, the state is no longer
    // live and the call returns.
    state.frame = nullptr;
    state.stopped = true;
    state.wait = WaitKind::None;
    state.until = nullptr;
    auto child = std::move(state.child);
    frame.destroy();
    // Stops the whole chain of nested routines, outermost first.
    if (child) Destroy(*child);
}

void RoutineScheduler::Stop(Component& owner, const Coroutine& routine) {
    auto& s = routine._state;
    if (!s || !s->Live() || !s->owned || s->owner.Get() != &owner) return;
    Destroy(*s);
}

void RoutineScheduler::StopAll(Component& owner) {
    // Index loop: destroying a frame may start or stop others.
    for (size_t i = 0; i < _entries.size(); ++i) {
        // The copy keeps the state alive even if the vector grows meanwhile.
        std::shared_ptr<RoutineState> s = _entries[i];
        if (s->Live() && s->owned && s->owner.Get() == &owner) Destroy(*s);
    }
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](auto& e) { return e->Live(); }));
}

void RoutineScheduler::RunRoutinesSlot() {
    const int64_t frame = Time::frameCount();
    const float dt = Time::deltaTime();
    const double now = Time::realtimeSinceStartupAsDouble();
    ++_passDepth;
    for (size_t i = 0; i < _entries.size(); ++i) {
        RoutineState* s = _entries[i].get();
        if (!s->Live() || s->running) continue;
        if (!s->OwnerValid()) {
            Destroy(*s);
            continue;
        }
        // A wait begun in this frame is first checked in the next one, so even a zero-second wait
        // lasts one frame.
        if (s->waitFrame >= frame) continue;
        bool ready = false;
        switch (s->wait) {
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::GameTime:
            // Counts from the frame after the wait began: 0.25 s begun in frame 10 with steps of
            // 0.1 s ends in frame 13, at about 0.3.
            s->elapsed += dt;
            ready = s->elapsed >= s->seconds;
            break;
        case WaitKind::Realtime:
            ready = now >= s->realUntil;
            break;
        case WaitKind::Until: {
            bool ok = World::Guard("Routine", [&] { ready = s->until(); });
            if (!ok) {
                Destroy(*s);
                continue;
            }
            break;
        }
        // The remaining kinds are resumed elsewhere, by the queues or by Finish of the awaited
        // routine.
        default:
            break;
        }
        if (ready) {
            // Resume takes a reference, and a routine started inside it may reallocate _entries;
            // the copy keeps that reference valid.
            std::shared_ptr<RoutineState> keep = _entries[i];
            Resume(keep);
        }
    }
    --_passDepth;
    Compact();
}

void RoutineScheduler::RunQueue(std::vector<std::shared_ptr<RoutineState>>& queue, WaitKind kind) {
    if (queue.empty()) return;
    // Waits queued while the batch runs go to the next slot; otherwise a routine that waits for
    // end of frame in a loop would keep this one going forever.
    auto batch = std::move(queue);
    queue.clear();
    for (auto& s : batch) {
        // Skips states that were stopped after they were queued.
        if (s->Live() && s->wait == kind) Resume(s);
    }
}

void RoutineScheduler::RunFixedSlot() {
    RunQueue(_fixed, WaitKind::FixedUpdate);
}

void RoutineScheduler::RunEndOfFrameSlot() {
    RunQueue(_endOfFrame, WaitKind::EndOfFrame);
    // Frames of routines whose owner went this frame are freed before the owner is.
    for (size_t i = 0; i < _entries.size(); ++i) {
        RoutineState* s = _entries[i].get();
        if (s->Live() && !s->running && !s->OwnerValid()) Destroy(*s);
    }
    Compact();
}

void RoutineScheduler::QueueEndOfFrame(std::shared_ptr<RoutineState> state) {
    _endOfFrame.push_back(std::move(state));
}
void RoutineScheduler::QueueFixed(std::shared_ptr<RoutineState> state) {
    _fixed.push_back(std::move(state));
}

void RoutineScheduler::Compact() {
    if (_passDepth != 0) return;
    for (size_t i = 0; i < _entries.size(); ++i) FreeFinished(*_entries[i]);
    // With finished frames freed just above, a null frame marks both finished and stopped entries.
    std::erase_if(_entries, [](const std::shared_ptr<RoutineState>& e) { return !e->frame; });
}

Coroutine StartCoroutine(Component& owner, Routine routine) {
    return owner.world().GetOrAddService<RoutineScheduler>().Start(owner, std::move(routine));
}

void StopCoroutine(Component& owner, const Coroutine& routine) {
    // Only looks the scheduler up, so stopping never creates one.
    if (auto* s = owner.world().FindService<RoutineScheduler>()) s->Stop(owner, routine);
}

void StopAllCoroutines(Component& owner) {
    if (auto* s = owner.world().FindService<RoutineScheduler>()) s->StopAll(owner);
}

} // namespace Engine
