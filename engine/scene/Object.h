#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

class Object;

// Shared between an object and every weak reference to it; outlives the object.
struct ObjectHandle {
    Object* object = nullptr;
    bool alive = true;
};

// Base of scene objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once destroyed (from the Destroy call on, though memory is freed at the end of the frame).
    bool IsAlive() const { return _alive; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return _handle; }
    int GetInstanceID() const { return _instanceId; }

protected:
    void MarkDestroyed() {
        _alive = false;
        _handle->alive = false;
    }
    friend class World;
    friend class GameObject;

private:
    std::shared_ptr<ObjectHandle> _handle;
    int _instanceId;
    // The handle's flag, kept here too so that the object's own checks need not reach the handle.
    bool _alive = true;
};

// Weak reference to an object, a component or an interface a component implements. Reads as empty
// once its target is destroyed; this is how "empty or destroyed" is tested: if (!ref) ...
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        _ptr = target;
        _handle.reset();
        if (!target) return;
        const Object* owner = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            owner = target;
        } else {
            owner = dynamic_cast<const Object*>(target);
        }
        if (owner) _handle = owner->Handle();
    }

    T* Get() const { return (_handle && _handle->alive) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<ObjectHandle> _handle;
};

}  // namespace Engine
