#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace Engine {

GameObject::GameObject(World& world) : _world(&world) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped == _layer) return;
    _layer = clamped;
    // Layers belong to the object alone; only its own watch fires.
    if (_transform) _transform->NoteOwnChange();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->ParentObject()) {
        if (!o->IsAlive() || !o->_activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value || !IsAlive()) return;
    _activeSelf = value;
    _world->RefreshSubtree(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const std::string& typeName) {
    Component* c = _world->AddComponentUnawake(*this, std::move(component), typeName, 0);
    _world->RefreshComponent(c);
    return c;
}

size_t GameObject::ChildCount() const { return _transform->childCount(); }
GameObject* GameObject::ChildObject(size_t index) const { return &_transform->GetChild(index)->gameObject(); }
GameObject* GameObject::ParentObject() const {
    Transform* p = _transform->parent();
    return p ? &p->gameObject() : nullptr;
}

}  // namespace Engine

namespace Engine {

bool GameObject::isPersistent() const {
    const GameObject* o = this;
    while (o->ParentObject()) o = o->ParentObject();
    return o->_persistent;
}

}  // namespace Engine
