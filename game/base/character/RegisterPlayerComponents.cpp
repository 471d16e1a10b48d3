/*
 * Registers the player's component types under the names that the registry knows them by. Level is
 * added only if the registry has no entry of that name yet, so a Level registration made before
 * this call is kept, and its fields with it.
 */
#include "game/base/character/RegisterPlayerComponents.h"

#include "game/base/character/BasePlayer.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/character/EngageComponent.h"
#include "game/base/character/PlayerCharacter.h"
#include "game/base/character/SkinChanger.h"
#include "game/combat/Level.h"

void RegisterPlayerComponents(Engine::ComponentRegistry& registry) {
    registry.Register<BasePlayer>("BasePlayer");
    registry.Register<Character>("Character");
    registry.Register<PlayerCharacter>("PlayerCharacter");
    registry.Register<CharacterBody>("CharacterBody");
    registry.Register<EngageComponent>("EngageComponent");
    registry.Register<SkinChanger>("SkinChanger");
    // The spawn point lives on the level; its own registration takes over once it exists.
    if (!registry.Has("Level"))
        registry.Register<Level>("Level").Field("playerSpawnPoint", &Level::playerSpawnPoint);
}
