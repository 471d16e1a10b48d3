#include "game/devtools/RegisterDevtoolsComponents.h"

#include "game/devtools/ArenaRoster.h"
#include "game/devtools/ArenaSceneManager.h"

void RegisterDevtoolsComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ArenaSceneManager>("ArenaSceneManager");
    registry.Register<ArenaRoster>("ArenaRoster");
}
