#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Registers NavGround, NavObstacle, PathAgent, StraightPathAgent and LocalAvoidance for scene files.
void RegisterNavComponents(ComponentRegistry& registry);

} // namespace Engine
