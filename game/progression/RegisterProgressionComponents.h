#pragma once

#include "engine/scene/ComponentRegistry.h"

// The progression component types that scene files may use.
void RegisterProgressionComponents(Engine::ComponentRegistry& registry);
