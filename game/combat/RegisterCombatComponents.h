#pragma once

#include "engine/scene/ComponentRegistry.h"

// The combat component types scene and template files may use.
void RegisterCombatComponents(Engine::ComponentRegistry& registry);
