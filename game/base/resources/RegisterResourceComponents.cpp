/*
 * Enters the resource components in the registry, each under a string equal to its class name. The
 * strings are separate literals: renaming a class leaves its registered name as it was, and
 * changing a string changes the name that lookups must use.
 */
#include "game/base/resources/RegisterResourceComponents.h"

#include "game/base/resources/CharacterResourceHolder.h"
#include "game/base/resources/Gatherer.h"
#include "game/base/resources/Loot.h"
#include "game/base/resources/Picker.h"
#include "game/base/resources/PickupObject.h"
#include "game/base/resources/ResourceDeposit.h"
#include "game/base/resources/ResourceVisual.h"

void RegisterResourceComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ResourceDeposit>("ResourceDeposit");
    registry.Register<Gatherer>("Gatherer");
    registry.Register<Loot>("Loot");
    registry.Register<ResourceVisual>("ResourceVisual");
    registry.Register<CharacterResourceHolder>("CharacterResourceHolder");
    registry.Register<Picker>("Picker");
    registry.Register<PickupObject>("PickupObject");
}
