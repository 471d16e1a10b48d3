/*
 * Tells a world which component and data types exist by passing its registry through a list of
 * registration functions, engine and game ones mixed, and its assets to the game data's function.
 * RunGame calls this once, after setting the world's content directory and before the window opens
 * or a scene loads, so the types are in place when the first scene is read. A new group of
 * components needs both its include and its call here.
 */
#include "app/ComponentTypes.h"

#include "game/foundation/scenes/RegisterBootComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/base/character/RegisterPlayerComponents.h"
#include "game/combat/RegisterBattleComponents.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/devtools/RegisterDevtoolsComponents.h"
#include "game/foundation/core/RegisterFoundationComponents.h"
#include "game/progression/RegisterProgressionComponents.h"
#include "game/publisher/RegisterPublisherComponents.h"
#include "engine/camera/RegisterCameraComponents.h"
#include "engine/input/RegisterInputComponents.h"
#include "engine/nav/NavComponents.h"
#include "game/base/controls/RegisterBaseControlsComponents.h"
#include "game/base/altars/RegisterAltarComponents.h"
#include "game/base/areas/RegisterAreaComponents.h"
#include "game/base/shrine/RegisterShrineComponents.h"
#include "game/base/buildings/RegisterBuildingComponents.h"
#include "game/base/resources/RegisterResourceComponents.h"
#include "game/base/storages/RegisterStorageComponents.h"
#include "game/base/farms/RegisterFarmComponents.h"
#include "game/ai/RegisterBaseActorComponents.h"
#include "game/foundation/data/GameDataRegistration.h"
#include "game/presentation/RegisterPresentationComponents.h"
#include "game/ui/RegisterUIGameComponents.h"

// Keeps no state of its own: the registry and the assets used below are both reached through the
// world passed in.
void RegisterGameTypes(Engine::World& world) {
    // One reference serves engine and game components alike, so they end up side by side in the
    // same registry.
    Engine::ComponentRegistry& registry = world.registry();
    RegisterBootComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterPublisherComponents(registry);
    Engine::RegisterPhysicsComponents(registry);
    Engine::RegisterAnimationComponents(registry);
    Engine::RegisterAudioComponents(registry);
    Engine::RegisterRenderComponents(registry);
    Engine::RegisterUIComponents(registry);
    RegisterPlayerComponents(registry);
    Engine::RegisterInputComponents(registry);
    Engine::RegisterCameraComponents(registry);
    Engine::RegisterNavComponents(registry);
    RegisterBaseControlsComponents(registry);
    RegisterBuildingComponents(registry);
    RegisterResourceComponents(registry);
    RegisterStorageComponents(registry);
    RegisterFarmComponents(registry);
    RegisterBaseActorComponents(registry);
    RegisterAltarComponents(registry);
    RegisterAreaComponents(registry);
    RegisterShrineComponents(registry);
    RegisterFoundationComponents(registry);
    RegisterCombatComponents(registry);
    RegisterBattleComponents(registry);
    RegisterDevtoolsComponents(registry);
    RegisterPresentationComponents(registry);
    RegisterUIGameComponents(registry);
    // Takes the world's assets where the other calls take the registry; the call after it goes
    // back to the registry.
    RegisterGameData(world.assets());
    RegisterDataComponents(registry);
}
