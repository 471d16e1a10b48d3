#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Registers every renderer type and ParticleSystem with their scene-file fields.
void RegisterRenderComponents(ComponentRegistry& registry);

} // namespace Engine
