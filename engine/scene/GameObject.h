#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {

class Transform;
class World;

// A named object in a scene with one Transform and an ordered list of components. Created through
// World::CreateGameObject or by loading a scene or template; never deleted directly (World::Destroy).
class GameObject : public Object {
public:
    ~GameObject() override;

    std::string name;

    int layer() const { return _layer; }
    void SetLayer(int layer);
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool isPersistent() const;
    // The file id the object was loaded with ("" for objects made in code).
    const std::string& id() const { return _id; }

    Transform& transform() const { return *_transform; }
    World& world() const { return *_world; }

    // Creates, wakes and enables a component (Awake and OnEnable run when the object is active).
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> component, const std::string& typeName);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Pre-order over this object and its descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    size_t ChildCount() const;
    GameObject* ChildObject(size_t index) const;
    GameObject* ParentObject() const;

private:
    friend class World;
    friend class Transform;
    explicit GameObject(World& world);
    template <class T, class F>
    bool VisitSubtree(bool includeInactive, F& visit) const;

    World* _world;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _id;
    int _layer = 0;
    bool _activeSelf = true;
    bool _persistent = false;
};

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>(), ""));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T, class F>
bool GameObject::VisitSubtree(bool includeInactive, F& visit) const {
    if (!IsAlive()) return true;
    if (!includeInactive && !activeInHierarchy()) return true;
    for (auto& c : _components) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (!visit(t)) return false;
        }
    }
    for (size_t i = 0; i < ChildCount(); ++i) {
        if (!ChildObject(i)->VisitSubtree<T>(includeInactive, visit)) return false;
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&](T* t) {
        found = t;
        return false;
    };
    VisitSubtree<T>(includeInactive, visit);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](T* t) {
        out.push_back(t);
        return true;
    };
    VisitSubtree<T>(includeInactive, visit);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject()) {
        if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    out = _gameObject->GetComponent<T>();
    return out != nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace Engine

#include "engine/scene/Transform.h"
