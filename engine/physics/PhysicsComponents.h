#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Registers every component type of the physics module under its class name.
void RegisterPhysicsComponents(ComponentRegistry& registry);

} // namespace Engine
