#pragma once

namespace Engine {
class ComponentRegistry;
}

// Registers the touch controls and the camera director's component types for scene files.
void RegisterBaseControlsComponents(Engine::ComponentRegistry& registry);
