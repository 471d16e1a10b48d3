#pragma once

#include "engine/scene/ComponentRegistry.h"

// The publisher services' components that scene files may place.
void RegisterPublisherComponents(Engine::ComponentRegistry& registry);
