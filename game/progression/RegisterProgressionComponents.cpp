#include "game/progression/RegisterProgressionComponents.h"

#include "game/progression/BaseSceneManager.h"

void RegisterProgressionComponents(Engine::ComponentRegistry& registry) {
    registry.Register<BaseSceneManager>("BaseSceneManager");
}
