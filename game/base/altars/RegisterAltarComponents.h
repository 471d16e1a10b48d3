/*
 * Declares the one call that enters the altar component types into a registry.
 */
#pragma once

#include "engine/scene/ComponentRegistry.h"

void RegisterAltarComponents(Engine::ComponentRegistry& registry);
