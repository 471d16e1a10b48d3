/*
 * Listens to the log and keeps the first exception that arrives while loading is shown.
 */
#include "app/StartupErrorWatch.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/foundation/scenes/SceneLoadingCanvas.h"

StartupErrorWatch::StartupErrorWatch() {
    _hook =
        Engine::Log::AddHook([this](const std::string& condition, const std::string&, Engine::LogType type) {
            if (_failed || type != Engine::LogType::Exception || !LoadingShown()) return;
            _failed = true;
            _error = condition;
        });
}

StartupErrorWatch::~StartupErrorWatch() {
    // The hook captured this object's address, so it must not outlive it.
    Engine::Log::RemoveHook(_hook);
}

bool StartupErrorWatch::LoadingShown() {
    SceneLoadingCanvas* overlay = CoreSceneManager::loadingObject.Get();
    // A missing overlay counts as loading, which covers errors before it exists.
    return !overlay || overlay->gameObject().activeSelf();
}
