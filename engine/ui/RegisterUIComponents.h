#pragma once

namespace Engine {

class ComponentRegistry;

// Registers the interface toolkit's component types with their scene-file fields.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace Engine
