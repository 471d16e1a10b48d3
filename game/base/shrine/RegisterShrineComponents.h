/*
 * Declares the call that registers the shrine's component types.
 */
#pragma once

#include "engine/scene/ComponentRegistry.h"

void RegisterShrineComponents(Engine::ComponentRegistry& registry);
