#pragma once

#include "engine/scene/ComponentRegistry.h"

// The developer's aids that scene files may use (test arenas).
void RegisterDevtoolsComponents(Engine::ComponentRegistry& registry);
