#pragma once

#include "engine/scene/ComponentRegistry.h"

// Farms, their fields, the worship place and its spots and spawners.
void RegisterFarmComponents(Engine::ComponentRegistry& registry);
