/*
 * Runs a scene whose level clock is cleared and started on initialisation, then updates only when
 * that clock advances.
 */
#include "game/devtools/ArenaSceneManager.h"

#include "game/foundation/core/GameTime.h"

void ArenaSceneManager::Init() {
    HideLoading();
    GameTime::ResetTimeProgress();
    GameTime::canProgressTime = true;
}

void ArenaSceneManager::GameUpdate(float deltaTime) {
    if (GameTime::ProgressTime(deltaTime)) CoreSceneManager::GameUpdate(deltaTime);
}
