/*
 * Gives the rest of the game static access to the current scene's managers, so callers need no
 * search of their own. Init fills the slots from the current world; before that they are empty,
 * and a slot may stay empty when the scene lacks its object, so users check it first.
 */
#pragma once

#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

// Declared only: including this header does not pull in the managers' headers, and code that uses
// a manager's members includes that manager's own header.
class CameraManager;
class CoreSceneManager;
class BaseManager;
class StrategyManager;
class UnitEffectsManager;
class LevelController;
class ObjectiveController;
class GameResources;
struct Sounds;
class MusicSwitcher;
class Player;
class UIManager;
class UIWorld;
class UIPointerManager;
class UIProgressDisplayManager;

// The current scene's one-of-a-kind objects, refilled whenever a scene's manager is created.
class The {
public:
    static Engine::Ref<::CameraManager> CameraManager;
    static Engine::Ref<::CoreSceneManager> CoreSceneManager;
    static Engine::Ref<::BaseManager> BaseManager;
    static Engine::Ref<::StrategyManager> Strategy;
    static Engine::Ref<::UnitEffectsManager> UnitEffects;
    static Engine::Ref<::LevelController> LevelController;
    static Engine::Ref<::ObjectiveController> ObjectiveController;
    static Engine::Ref<::GameResources> Resources;
    static Engine::AssetRef<::Sounds> Sounds;
    static Engine::Ref<::MusicSwitcher> Switcher;
    static Engine::Ref<::Player> Player;
    static Engine::Ref<Engine::Transform> Trashbin;
    static Engine::Ref<::UIManager> UIManager;
    static Engine::Ref<::UIWorld> UIWorld;
    static Engine::Ref<::UIPointerManager> UIPointerManager;
    static Engine::Ref<::UIProgressDisplayManager> UIProgressDisplayManager;

    static void Init();

    // Searches anew on each call and stores nothing; Init does the storing.
    template <class T> static T* Find(bool includeInactive) {
        return Engine::World::Current().FindObjectOfType<T>(includeInactive);
    }

    static void ResetForTests();
};
