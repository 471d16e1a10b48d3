#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"
#include "engine/scene/World.h"

namespace Engine {

// An event whose handlers each run through World::Guard, so one throwing handler is logged and the
// others still hear the event.
template <class... Args> class GuardedEvent {
public:
    using Handler = std::function<void(Args...)>;

    // `what` names the handlers in the exception log; it must outlive the event (a literal).
    explicit GuardedEvent(const char* what) : _what(what) {}

    int Add(Handler handler) {
        return _event.Add([what = _what, handler = std::move(handler)](Args... args) {
            World::Guard(what, [&] { handler(args...); });
        });
    }
    void Remove(int id) { _event.Remove(id); }
    void Clear() { _event.Clear(); }
    bool HasListeners() const { return _event.HasListeners(); }
    size_t Count() const { return _event.Count(); }
    void Invoke(Args... args) const { _event.Invoke(args...); }

private:
    const char* _what;
    Event<Args...> _event;
};

} // namespace Engine
