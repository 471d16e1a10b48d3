#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/scenes/CoreSceneManager.h"

// The manager of a test arena: no saved state, no level start sequence; the level clock runs from
// the first frame.
class ArenaSceneManager : public CoreSceneManager {
public:
    static void RegisterFields(Engine::TypeBinding<ArenaSceneManager>& b) {
        CoreSceneManager::RegisterFields(b);
    }

    void Init() override;
    void GameUpdate(float deltaTime) override;
};
