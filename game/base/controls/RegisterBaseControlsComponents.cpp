/*
 * Binds each component type of the controls folder to a string name in the registry passed in. The
 * names are plain text, separate from the C++ identifiers, so renaming a class leaves its
 * registered name as it was and whatever refers to that name keeps matching.
 */
#include "game/base/controls/RegisterBaseControlsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/CameraSwitcher.h"
#include "game/base/controls/CameraZoneTrigger.h"
#include "game/base/controls/ConstrainedCameraFollow.h"
#include "game/base/controls/Controls.h"
#include "game/base/controls/DragControls.h"
#include "game/base/controls/VirtualCameraShake.h"

void RegisterBaseControlsComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Controls>("Controls");
    registry.Register<DragControls>("DragControls");
    registry.Register<CameraManager>("CameraManager");
    registry.Register<CameraZoneTrigger>("CameraZoneTrigger");
    registry.Register<CameraSwitcher>("CameraSwitcher");
    registry.Register<VirtualCameraShake>("VirtualCameraShake");
    registry.Register<ConstrainedCameraFollow>("ConstrainedCameraFollow");
}
