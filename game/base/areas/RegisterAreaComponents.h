/*
 * Declares the one call that adds the area components to a registry.
 */
#pragma once

#include "engine/scene/ComponentRegistry.h"

void RegisterAreaComponents(Engine::ComponentRegistry& registry);
