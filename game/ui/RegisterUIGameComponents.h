#pragma once

#include "engine/scene/ComponentRegistry.h"

// The game's interface components: manager, panels, popups, HUD, world widgets, back key, blur and animations.
void RegisterUIGameComponents(Engine::ComponentRegistry& registry);
