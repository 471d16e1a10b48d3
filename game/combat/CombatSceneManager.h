#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/scenes/CoreSceneManager.h"

class LevelController;

// The battle scene's manager.
class CombatSceneManager : public CoreSceneManager {
public:
    static void RegisterFields(Engine::TypeBinding<CombatSceneManager>& b) {
        CoreSceneManager::RegisterFields(b);
    }

    // Filled in by its own issue.
    void Init() override {}

    // Filled in by its own issue.
    void PreLevelEnded() { ++preLevelEndedCalls; }
    // Filled in by its own issue.
    void OnLevelEnded(bool victory, std::string reason) { levelEndedCalls.emplace_back(victory, std::move(reason)); }

    // What the stubs were asked, until the battle flow exists.
    int preLevelEndedCalls = 0;
    std::vector<std::pair<bool, std::string>> levelEndedCalls;
};
