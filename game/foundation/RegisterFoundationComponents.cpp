/*
 * Enters two component types in the caller's registry, each under a string equal to its class
 * name.
 */
#include "game/foundation/RegisterFoundationComponents.h"

#include "game/foundation/PoolableVFX.h"
#include "game/foundation/WorldTrigger.h"

void RegisterFoundationComponents(Engine::ComponentRegistry& registry) {
    registry.Register<PoolableVFX>("PoolableVFX");
    registry.Register<WorldTrigger>("WorldTrigger");
}
