/*
 * Leaves the registry untouched; the cast only silences the unused-parameter warning.
 */
#include "engine/input/RegisterInputComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RegisterInputComponents(ComponentRegistry& registry) {
    (void)registry;
}

} // namespace Engine
