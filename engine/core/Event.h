#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// Multicast event. Handlers are identified by the id Add returns; raising walks a copy, so
// handlers may add or remove handlers (the change shows from the next raise).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        int id = _nextId++;
        _handlers.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(int id) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->first == id) {
                _handlers.erase(it);
                return;
            }
        }
    }
    void Clear() { _handlers.clear(); }
    bool HasListeners() const { return !_handlers.empty(); }
    size_t Count() const { return _handlers.size(); }

    void Invoke(Args... args) const {
        if (_handlers.empty()) return;
        auto copy = _handlers;
        for (auto& entry : copy) entry.second(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _nextId = 1;
};

}  // namespace Engine
