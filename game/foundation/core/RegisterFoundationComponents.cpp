/*
 * Binds the foundation's two component types to the names under which the registry knows them.
 */
#include "game/foundation/core/RegisterFoundationComponents.h"

#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/WorldTrigger.h"

void RegisterFoundationComponents(Engine::ComponentRegistry& registry) {
    registry.Register<PoolableVFX>("PoolableVFX");
    registry.Register<WorldTrigger>("WorldTrigger");
}
