#pragma once

#include "engine/scene/ComponentRegistry.h"

// The component types of the player and its character.
void RegisterPlayerComponents(Engine::ComponentRegistry& registry);
