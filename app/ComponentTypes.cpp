#include "app/ComponentTypes.h"

#include "app/BootstrapLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

void RegisterGameTypes(Engine::World& world) {
    Engine::ComponentRegistry& registry = world.registry();
    registry.Register<BootstrapLoader>("BootstrapLoader");
}
