/*
 * Hands the registry the base, building and interaction component types. A new component in this
 * group needs both its include and its own Register line here to be known by name.
 */
#include "game/base/RegisterBuildingComponents.h"

#include "game/base/BaseArea.h"
#include "game/base/BaseManager.h"
#include "game/base/Building.h"
#include "game/base/BuildingEffects.h"
#include "game/base/BuildingUpgrade.h"
#include "game/base/InteractionArea.h"

void RegisterBuildingComponents(Engine::ComponentRegistry& registry) {
    registry.Register<BaseManager>("BaseManager");
    registry.Register<Building>("Building");
    registry.Register<BaseArea>("BaseArea");
    registry.Register<InteractionArea>("InteractionArea");
    registry.Register<BuildingUpgrade>("BuildingUpgrade");
    registry.Register<BuildingEffects>("BuildingEffects");
}
