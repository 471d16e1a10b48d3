/*
 * Enters the control and camera component types into the given registry, each under a string equal
 * to its class name. The strings are written out separately, so renaming a class leaves its
 * registered name unchanged until the literal is edited as well.
 */
#include "game/base/RegisterBaseControlsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/base/CameraManager.h"
#include "game/base/CameraSwitcher.h"
#include "game/base/CameraZoneTrigger.h"
#include "game/base/ConstrainedCameraFollow.h"
#include "game/base/Controls.h"
#include "game/base/DragControls.h"
#include "game/base/VirtualCameraShake.h"

void RegisterBaseControlsComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Controls>("Controls");
    registry.Register<DragControls>("DragControls");
    registry.Register<CameraManager>("CameraManager");
    registry.Register<CameraZoneTrigger>("CameraZoneTrigger");
    registry.Register<CameraSwitcher>("CameraSwitcher");
    registry.Register<VirtualCameraShake>("VirtualCameraShake");
    registry.Register<ConstrainedCameraFollow>("ConstrainedCameraFollow");
}
