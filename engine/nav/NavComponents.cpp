/*
 * Binds each nav component class to the string that names it in the registry; changing a string
 * would break scene files that use the old one.
 */
#include "engine/nav/NavComponents.h"

#include "engine/nav/LocalAvoidance.h"
#include "engine/nav/NavGround.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/PathAgent.h"
#include "engine/nav/StraightPathAgent.h"

namespace Engine {

void RegisterNavComponents(ComponentRegistry& registry) {
    registry.Register<NavGround>("NavGround");
    registry.Register<NavObstacle>("NavObstacle");
    registry.Register<PathAgent>("PathAgent");
    registry.Register<StraightPathAgent>("StraightPathAgent");
    registry.Register<LocalAvoidance>("LocalAvoidance");
}

} // namespace Engine
