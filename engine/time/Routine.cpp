/*
 * Passes each unstarted coroutine frame from holder to holder, clearing the old handle so the
 * frame is destroyed only once, and links nested routines to their parents.
 */
#include "engine/time/Routine.h"

#include "engine/time/RoutineScheduler.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_frame) _frame.destroy();
        _frame = other._frame;
        other._frame = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_frame) _frame.destroy();
}

std::coroutine_handle<Routine::promise_type> Routine::Release() {
    auto frame = _frame;
    _frame = nullptr;
    return frame;
}

bool RoutineAwaiter::Suspend(const std::shared_ptr<detail::RoutineState>& parent) {
    auto child = parent->scheduler->StartNested(*parent, std::move(routine));
    if (!child) return false;
    if (!parent->WaitFor(child, parent)) return false;
    // Kept so that destroying the parent also destroys the child.
    parent->child = child;
    return true;
}

} // namespace Engine
