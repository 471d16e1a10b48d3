#pragma once

#include <memory>
#include <utility>

#include "engine/scene/Object.h"

// What an objective aims a pointer or the camera at. A plain target it made is shared, so it lives
// as long as anyone still holds the handle; a scene object is held weakly and reads as empty once
// destroyed.
template <class I>
class ObjectiveTarget {
public:
    ObjectiveTarget() = default;
    ObjectiveTarget(std::nullptr_t) {}

    static ObjectiveTarget Owned(std::shared_ptr<I> target) {
        ObjectiveTarget handle;
        handle._owned = std::move(target);
        return handle;
    }
    static ObjectiveTarget Scene(I* target) {
        ObjectiveTarget handle;
        handle._scene.Reset(target);
        return handle;
    }

    I* Get() const { return _owned ? _owned.get() : _scene.Get(); }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectiveTarget& other) const { return Get() == other.Get(); }

private:
    std::shared_ptr<I> _owned;
    Engine::Ref<I> _scene;
};
