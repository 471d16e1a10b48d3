/*
 * Loads the next scene in the background while the boot scene stays up. Init starts the load with
 * activation held back, Update polls it, and LoadFinished releases the activation. The completion
 * callback and Update both set sceneLoaded, and Update ends the wait on it.
 */
#include "game/foundation/scenes/LoadingController.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/foundation/scenes/SceneLoadingCanvas.h"
#include "game/publisher/HalvaneManager.h"

#include <algorithm>
#include <stdexcept>

void LoadingController::Init() {
    Engine::Time::SetTargetFrameRate(60);
    StartLoadingScene();
}

void LoadingController::StartLoadingScene() {
    fake_loading_progress = 0.0f;
    sceneLoading = world().scenes().LoadSceneAsync(sceneName);
    // A load that can never finish would hold the boot scene for good without a word.
    if (sceneLoading->failed()) throw std::runtime_error("cannot load scene \"" + sceneName + "\"");
    sceneLoading->allowSceneActivation = false;
    Engine::Ref<LoadingController> self(this);
    // Held weakly because the operation stores this callback: a strong pointer in the capture
    // would form a cycle and keep the operation alive.
    std::weak_ptr<Engine::AsyncOperation> operation = sceneLoading;
    sceneLoading->completed.Add([self, operation, name = sceneName] {
        if (auto op = operation.lock(); op && op->failed())
            Engine::Log::Exception("LoadingController", "cannot activate scene \"" + name + "\"");
        if (self) self->sceneLoaded = true;
    });
    loading = true;
}

void LoadingController::Update() {
    if (!sceneLoading || !loading) return;
    const bool servicesReady = HalvaneSpace::HalvaneManager::initialized;
    // Rescaled so that a raw 0.889 already counts as full. A raw 0.8 gives about 0.9, which is
    // enough for the 0.89 gate below.
    progressScene = std::clamp(sceneLoading->progress() / 0.889f, 0.0f, 1.0f);
    fake_loading_progress += Engine::Time::deltaTime();
    if (servicesReady) {
        if (SceneLoadingCanvas* overlay = GetLoadingObject()) overlay->UpdateBuildVersionLabel();
    }
    if (progressScene > 0.89f && !sceneLoaded && minLoadingTime <= fake_loading_progress && servicesReady)
        sceneLoaded = true;
    if (sceneLoaded && loading) LoadFinished();
}

void LoadingController::LoadFinished() {
    sceneLoading->allowSceneActivation = true;
    // Makes later Update calls return at once, so the activation is released a single time.
    loading = false;
}
