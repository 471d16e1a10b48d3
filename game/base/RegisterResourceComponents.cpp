/*
 * Makes the gathering, carrying, loot and deposit component types known to the registry by name.
 * Register is instantiated with each type, so their full headers are included above instead of
 * forward declarations.
 */
#include "game/base/RegisterResourceComponents.h"

#include "game/base/CharacterResourceHolder.h"
#include "game/base/Gatherer.h"
#include "game/base/Loot.h"
#include "game/base/Picker.h"
#include "game/base/PickupObject.h"
#include "game/base/ResourceDeposit.h"
#include "game/base/ResourceVisual.h"

void RegisterResourceComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ResourceDeposit>("ResourceDeposit");
    registry.Register<Gatherer>("Gatherer");
    registry.Register<Loot>("Loot");
    registry.Register<ResourceVisual>("ResourceVisual");
    registry.Register<CharacterResourceHolder>("CharacterResourceHolder");
    registry.Register<Picker>("Picker");
    registry.Register<PickupObject>("PickupObject");
}
