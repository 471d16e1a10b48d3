/*
 * Makes the base manager, the buildings and their components known to the component registry by
 * name.
 */
#include "game/base/buildings/RegisterBuildingComponents.h"

#include "game/base/areas/BaseArea.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/buildings/Building.h"
#include "game/base/buildings/BuildingEffects.h"
#include "game/base/buildings/BuildingUpgrade.h"
#include "game/base/buildings/InteractionArea.h"

// Each name is spelled like its class; changing one changes the key under which that type is
// registered.
void RegisterBuildingComponents(Engine::ComponentRegistry& registry) {
    registry.Register<BaseManager>("BaseManager");
    registry.Register<Building>("Building");
    registry.Register<BaseArea>("BaseArea");
    registry.Register<InteractionArea>("InteractionArea");
    registry.Register<BuildingUpgrade>("BuildingUpgrade");
    registry.Register<BuildingEffects>("BuildingEffects");
}
