#pragma once

#include "engine/scene/ComponentRegistry.h"

// The base manager, the buildings and their components.
void RegisterBuildingComponents(Engine::ComponentRegistry& registry);
