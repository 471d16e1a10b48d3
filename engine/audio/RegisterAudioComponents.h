#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Registers AudioSource and AudioListener with their scene-file fields.
void RegisterAudioComponents(ComponentRegistry& registry);

} // namespace Engine
