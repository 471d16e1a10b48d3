#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace Engine {

Transform& Component::transform() const { return _gameObject->transform(); }
World& Component::world() const { return _gameObject->world(); }
const std::string& Component::name() const { return _gameObject->name; }

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (IsAlive()) world().RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const { return _enableCalled; }

}  // namespace Engine
