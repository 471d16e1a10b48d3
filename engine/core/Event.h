#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Multicast event. Handlers are identified by the id Add returns; raising walks the list as it was
// when the raise began, so handlers may add or remove handlers (the change shows from the next
// raise). Adding and removing replace the list; raising copies nothing, so a hot event allocates
// only when its handlers change.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        int id = _nextId++;
        auto next = _handlers ? std::make_shared<List>(*_handlers) : std::make_shared<List>();
        next->emplace_back(id, std::move(handler));
        _handlers = std::move(next);
        return id;
    }
    void Remove(int id) {
        if (!_handlers) return;
        for (auto it = _handlers->begin(); it != _handlers->end(); ++it) {
            if (it->first != id) continue;
            auto next = std::make_shared<List>(*_handlers);
            next->erase(next->begin() + (it - _handlers->begin()));
            _handlers = std::move(next);
            return;
        }
    }
    void Clear() { _handlers.reset(); }
    bool HasListeners() const { return _handlers && !_handlers->empty(); }
    size_t Count() const { return _handlers ? _handlers->size() : 0; }

    void Invoke(Args... args) const {
        if (!_handlers || _handlers->empty()) return;
        // Keeps the walked list alive while a handler replaces the event's own.
        std::shared_ptr<const List> snapshot = _handlers;
        for (const auto& entry : *snapshot) entry.second(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using List = std::vector<std::pair<int, Handler>>;
    std::shared_ptr<const List> _handlers;
    int _nextId = 1;
};

}  // namespace Engine
