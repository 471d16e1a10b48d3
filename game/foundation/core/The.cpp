/*
 * Defines the static slots of the scene's managers and fills them by a search of the current
 * world. Init runs after the scene's objects exist, since it takes only what it finds at that
 * moment, and it overwrites what an earlier scene left in the slots it searches for. The sound
 * registry comes last, because it is read from the resources found before it. ResetForTests
 * empties the slots again.
 */
#include "game/foundation/core/The.h"

// The registry's slots name the scene's managers: it finds them by type and calls none of them.
#include "game/base/buildings/BaseManager.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/character/Player.h"
#include "game/combat/LevelController.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/foundation/data/GameResources.h"
#include "game/presentation/music/MusicSwitcher.h"
#include "game/presentation/sound/Sounds.h"
#include "game/progression/ObjectiveController.h"
#include "game/ui/core/UIManager.h"
#include "game/ui/UIPointerManager.h"
#include "game/ui/UIProgressDisplayManager.h"
#include "game/ui/UIWorld.h"

Engine::Ref<::CameraManager> The::CameraManager;
Engine::Ref<::CoreSceneManager> The::CoreSceneManager;
Engine::Ref<::BaseManager> The::BaseManager;
Engine::Ref<::StrategyManager> The::Strategy;
Engine::Ref<::UnitEffectsManager> The::UnitEffects;
Engine::Ref<::LevelController> The::LevelController;
Engine::Ref<::ObjectiveController> The::ObjectiveController;
Engine::Ref<::GameResources> The::Resources;
// An asset reference, unlike the scene references around it: Init replaces it only when the scene
// has a GameResources, so it can carry over from one scene to the next.
Engine::AssetRef<::Sounds> The::Sounds;
// Init does not search for this one and leaves it as it was.
Engine::Ref<::MusicSwitcher> The::Switcher;
Engine::Ref<::Player> The::Player;
Engine::Ref<Engine::Transform> The::Trashbin;
Engine::Ref<::UIManager> The::UIManager;
Engine::Ref<::UIWorld> The::UIWorld;
Engine::Ref<::UIPointerManager> The::UIPointerManager;
Engine::Ref<::UIProgressDisplayManager> The::UIProgressDisplayManager;

void The::Init() {
    // The leading :: is needed: inside The, the plain name means the slot, not the class. The
    // false keeps inactive objects out of the search.
    CoreSceneManager = Find<::CoreSceneManager>(false);
    LevelController = Find<::LevelController>(false);
    BaseManager = Find<::BaseManager>(false);
    Player = Find<::Player>(false);
    // Must be found before the end of Init, where its sfx is read into Sounds.
    Resources = Find<::GameResources>(false);
    UIManager = Find<::UIManager>(false);
    CameraManager = Find<::CameraManager>(false);
    UnitEffects = Find<::UnitEffectsManager>(false);
    UIWorld = Find<::UIWorld>(false);
    Strategy = Find<::StrategyManager>(false);
    UIPointerManager = Find<::UIPointerManager>(false);
    ObjectiveController = Find<::ObjectiveController>(false);
    UIProgressDisplayManager = Find<::UIProgressDisplayManager>(false);

    // Each Init creates a new object, and the slot then refers to the latest one.
    Trashbin = &Engine::World::Current().CreateGameObject("[Trashbin]")->transform();

    // Without the scene's registry the audio manager's stays in force.
    if (Resources) Sounds = Resources->sfx;
}

// Clears Sounds and Switcher too, which Init may leave untouched, so no slot carries a reference
// from one test into the next.
void The::ResetForTests() {
    CameraManager = nullptr;
    CoreSceneManager = nullptr;
    BaseManager = nullptr;
    Strategy = nullptr;
    UnitEffects = nullptr;
    LevelController = nullptr;
    ObjectiveController = nullptr;
    Resources = nullptr;
    Sounds = nullptr;
    Switcher = nullptr;
    Player = nullptr;
    Trashbin = nullptr;
    UIManager = nullptr;
    UIWorld = nullptr;
    UIPointerManager = nullptr;
    UIProgressDisplayManager = nullptr;
}
