/*
 * Makes two area components known to the registry under fixed string names, which must stay unique
 * within it.
 */
#include "game/base/areas/RegisterAreaComponents.h"

#include "game/base/areas/BaseAreaBlocker.h"
#include "game/base/areas/ComingSoonBuilding.h"

void RegisterAreaComponents(Engine::ComponentRegistry& registry) {
    registry.Register<BaseAreaBlocker>("BaseAreaBlocker");
    registry.Register<ComingSoonBuilding>("ComingSoonBuilding");
}
