#pragma once

#include "engine/scene/ComponentRegistry.h"

// Deposits, gatherer, loot, resource displays, carried stacks and pickups.
void RegisterResourceComponents(Engine::ComponentRegistry& registry);
