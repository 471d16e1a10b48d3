/*
 * Records what a suspended routine is waiting for and wakes its waiters when it ends. The wait
 * functions store a kind and the current frame number for the scheduler to test; end-of-frame and
 * fixed waits also enter a scheduler queue. WaitFor adds the waiter to the other state's list,
 * which Finish later works through.
 */
#include "engine/time/RoutineState.h"

#include "engine/core/Log.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace Engine::detail {

std::string DescribeException(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool RoutineState::OwnerValid() const {
    if (!owned) return true;
    Component* c = owner.Get();
    // Comparing counts also catches an owner that was disabled and enabled again between two
    // checks.
    return c && c->disableCount() == disableCount;
}

void RoutineState::WaitNextFrame() {
    wait = WaitKind::NextFrame;
    waitFrame = Time::frameCount();
}

void RoutineState::WaitGameTime(float s) {
    wait = WaitKind::GameTime;
    waitFrame = Time::frameCount();
    seconds = s;
    elapsed = 0.0f;
}

void RoutineState::WaitRealtime(float s) {
    wait = WaitKind::Realtime;
    waitFrame = Time::frameCount();
    realUntil = Time::realtimeSinceStartupAsDouble() + static_cast<double>(s);
}

void RoutineState::WaitEndOfFrame() {
    wait = WaitKind::EndOfFrame;
    waitFrame = Time::frameCount();
    scheduler->QueueEndOfFrame(shared_from_this());
}

void RoutineState::WaitFixedUpdate() {
    wait = WaitKind::FixedUpdate;
    waitFrame = Time::frameCount();
    scheduler->QueueFixed(shared_from_this());
}

void RoutineState::WaitUntil(std::function<bool()> condition) {
    wait = WaitKind::Until;
    waitFrame = Time::frameCount();
    until = std::move(condition);
}

bool RoutineState::WaitFor(const std::shared_ptr<RoutineState>& other,
                           const std::shared_ptr<RoutineState>& self) {
    // False tells the awaiter not to suspend, since a finished routine would never wake it.
    if (!other || other->finished) return false;
    wait = WaitKind::Routine;
    waitFrame = Time::frameCount();
    other->waiters.push_back(self);
    return true;
}

void RoutineState::Finish() {
    // Set before waking anyone, so that a waiter resumed below already sees this routine as
    // finished.
    finished = true;
    running = false;
    child.reset();
    if (exception) {
        if (!isTask) {
            Log::Exception("Routine", DescribeException(exception));
        } else if (waiters.empty() && detached) {
            observed = true;
            Log::Exception("Task", DescribeException(exception));
        }
        // Tasks rethrow to their waiters in await_resume.
    }
    auto list = std::move(waiters);
    waiters.clear();
    for (auto& w : list) {
        // Waiters run right here, in the order they began waiting; one stopped in the meantime is
        // no longer live and is skipped.
        if (w->wait == WaitKind::Routine && w->Live()) w->scheduler->Resume(w);
    }
}

} // namespace Engine::detail
