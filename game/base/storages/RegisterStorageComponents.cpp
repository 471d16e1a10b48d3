/*
 * Registers the storage components of this folder with the engine's component registry, each under
 * a string equal to its class name.
 */
#include "game/base/storages/RegisterStorageComponents.h"

#include "game/base/storages/AnimalStorage.h"
#include "game/base/storages/AnimalStorageHolder.h"
#include "game/base/storages/ResourceStorage.h"
#include "game/base/storages/ResourceStorageEffects.h"
#include "game/base/storages/ResourceStorageHolder.h"

// The plain Storage base is not registered; ResourceStorage binds the base fields through its own
// RegisterFields.
void RegisterStorageComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ResourceStorage>("ResourceStorage");
    registry.Register<ResourceStorageHolder>("ResourceStorageHolder");
    registry.Register<ResourceStorageEffects>("ResourceStorageEffects");
    registry.Register<AnimalStorage>("AnimalStorage");
    registry.Register<AnimalStorageHolder>("AnimalStorageHolder");
}
