#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/scenes/CoreSceneManager.h"

#include <memory>
#include <string>

// The boot scene's manager: loads the base scene in the background and lets it replace the boot
// scene once the load is nearly done, a minimum time has passed and the publisher services are up.
class LoadingController : public CoreSceneManager {
public:
    std::string sceneName = "__BaseScene";
    float minLoadingTime = 1.5f;
    float progressScene = 0.0f;
    bool sceneLoaded = false;
    bool loading = false;
    std::shared_ptr<Engine::AsyncOperation> sceneLoading;
    // Seconds of frame time since the load began.
    float fake_loading_progress = 0.0f;

    static void RegisterFields(Engine::TypeBinding<LoadingController>& b) {
        CoreSceneManager::RegisterFields(b);
        b.Field("sceneName", &LoadingController::sceneName);
        b.Field("minLoadingTime", &LoadingController::minLoadingTime);
    }

    void Init() override;
    void StartLoadingScene();

protected:
    // Polls the load instead of ticking an update set.
    void Update() override;

private:
    void LoadFinished();
};
