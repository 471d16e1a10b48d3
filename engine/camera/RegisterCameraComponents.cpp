/*
 * Ties each camera component class to the name it is registered under. The names are plain
 * strings, so renaming a class does not change them; scene files depend on them staying the same.
 */
#include "engine/camera/RegisterCameraComponents.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/DollyPath.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraBrain>("CameraBrain");
    registry.Register<DollyPath>("DollyPath");
    registry.Register<TargetGroup>("TargetGroup");
}

} // namespace Engine
