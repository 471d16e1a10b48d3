#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/MethodBinding.h"

namespace Engine {

// A call a scene file binds to an event: a method registered with TypeBinding::Method on a target
// component, with a fixed argument, none, or the event's own value.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    MethodArg arg;
    bool passValue = false;
    std::function<void(Component&, const MethodArg&)> call;
};

// An event that scene files and code both listen to (onClick, value changes). Invoke runs the
// scene-bound calls, then the code listeners, in the order they were added.
template <class... Args>
class AuthoredEvent {
    static_assert(sizeof...(Args) <= 1, "authored events carry at most one value");

public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        int id = _nextId++;
        _listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    }
    // Code listeners only; the scene-bound calls stay.
    void RemoveAllListeners() { _listeners.clear(); }

    void Invoke(Args... args) const {
        auto calls = _calls;
        for (const PersistentCall& c : calls) {
            Component* target = c.target.Get();
            if (!target || !c.call) continue;
            if constexpr (sizeof...(Args) == 1) {
                if (c.passValue) {
                    c.call(*target, MethodArg(args...));
                    continue;
                }
            }
            c.call(*target, c.arg);
        }
        auto listeners = _listeners;
        for (auto& l : listeners) l.second(args...);
    }

    size_t listenerCount() const { return _listeners.size(); }
    const std::vector<PersistentCall>& persistentCalls() const { return _calls; }
    std::vector<PersistentCall>& persistentCalls() { return _calls; }

    // What a bound method may take without a fixed argument.
    static constexpr MethodArgKind ValueKind() {
        if constexpr (sizeof...(Args) == 0) return MethodArgKind::None;
        else return detail::ArgKindOf<std::tuple_element_t<0, std::tuple<Args...>>>();
    }

private:
    std::vector<PersistentCall> _calls;
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

namespace detail {
// Reads [{"target": {"ref", "component"}, "method": name, "arg": value}, ...]; the method and its
// argument are checked once the target exists.
void ReadPersistentCalls(const nlohmann::json& v, std::vector<PersistentCall>& out, MethodArgKind valueKind,
                         LoadContext& ctx);
}  // namespace detail

template <class... Args>
struct FieldTraits<AuthoredEvent<Args...>> {
    static void Read(const nlohmann::json& v, AuthoredEvent<Args...>& out, LoadContext& ctx) {
        detail::ReadPersistentCalls(v, out.persistentCalls(), AuthoredEvent<Args...>::ValueKind(), ctx);
    }
};

}  // namespace Engine
