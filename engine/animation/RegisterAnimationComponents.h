#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Registers Animator and Animation with their scene-file fields.
void RegisterAnimationComponents(ComponentRegistry& registry);

} // namespace Engine
