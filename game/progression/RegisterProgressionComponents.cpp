/*
 * Binds progression component classes to the string keys the registry stores them under; each key
 * repeats its class name, so renaming a class leaves the key to be kept deliberately.
 */
#include "game/progression/RegisterProgressionComponents.h"

#include "game/progression/ActiveToggle.h"
#include "game/progression/BaseSceneManager.h"
#include "game/progression/ObjectiveController.h"
#include "game/progression/ObjectiveListener.h"

void RegisterProgressionComponents(Engine::ComponentRegistry& registry) {
    registry.Register<BaseSceneManager>("BaseSceneManager");
    registry.Register<ObjectiveController>("ObjectiveController");
    registry.Register<ObjectiveListener>("ObjectiveListener");
    registry.Register<ActiveToggle>("ActiveToggle");
}
