#pragma once

#include "engine/scene/ComponentRegistry.h"

// The foundation's component types that scene files may use.
void RegisterFoundationComponents(Engine::ComponentRegistry& registry);
