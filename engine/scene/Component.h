#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
class World;

// Base of every behaviour attached to a game object. The world calls the lifecycle operations in this
// order: Awake, OnEnable, Start (once, before the first per-frame call), FixedUpdate, trigger calls,
// Update, LateUpdate, OnDisable, OnDestroy. Exceptions escaping any of them are logged and swallowed.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& typeName() const { return _typeName; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool started() const { return _started; }
    // Grows each time the component is disabled or destroyed; routines use it to stop.
    uint32_t disableCount() const { return _disableCount; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* _gameObject = nullptr;
    std::string _typeName;
    int _executionOrder = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _destroyCalled = false;
    uint32_t _disableCount = 0;
};

}  // namespace Engine

// GameObject completes the component templates.
#include "engine/scene/GameObject.h"
