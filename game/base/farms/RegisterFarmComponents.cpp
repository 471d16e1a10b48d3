/*
 * Binds the farm and worship component types to their string names in one call, so a registry that
 * gets the farms also gets the worship place, spots and spawners.
 */
#include "game/base/farms/RegisterFarmComponents.h"

#include "game/base/farms/Farm.h"
#include "game/base/farms/FarmField.h"
#include "game/base/worship/WorshipPlace.h"
#include "game/base/worship/WorshipperSpawner.h"
#include "game/base/worship/WorshipperSpot.h"

void RegisterFarmComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Farm>("Farm");
    registry.Register<FarmField>("FarmField");
    registry.Register<WorshipPlace>("WorshipPlace");
    registry.Register<WorshipperSpot>("WorshipperSpot");
    registry.Register<WorshipperSpawner>("WorshipperSpawner");
}
