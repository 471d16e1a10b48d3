#pragma once

namespace Engine {

class ComponentRegistry;

// Registers Camera, VirtualCamera, CameraBrain, DollyPath and TargetGroup for scene files.
void RegisterCameraComponents(ComponentRegistry& registry);

} // namespace Engine
