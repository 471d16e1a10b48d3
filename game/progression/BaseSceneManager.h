#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"
#include "game/foundation/scenes/CoreSceneManager.h"

#include <memory>

// The base scene's manager: loads the saved state, pays out the last battle, raises the level,
// starts the level and saves everything when the game loses focus.
class BaseSceneManager : public CoreSceneManager {
public:
    static void RegisterFields(Engine::TypeBinding<BaseSceneManager>& b) {
        CoreSceneManager::RegisterFields(b);
    }

    void Init() override;
    void GameUpdate(float deltaTime) override;

    void StartGame();
    void CheckLevelUp();
    void SetupLevel();
    void LoadLevel();
    void SetupPlayerCharacter();
    static void AfterLoad();
    void CheckShowInterstitial();
    void Save();

    bool showLevelUpPanel() const { return _showLevelUpPanel; }
    bool giveCombatRewards() const { return _giveCombatRewards; }

protected:
    void Awake() override;
    Engine::Routine StartLevel() override;
    void OnLevelStarted() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Routine StartGameChain();
    Engine::Routine GiveCombatRewards();
    // Pays the gold and starts the icons; the flag turns true when the experience icons landed.
    std::shared_ptr<bool> SpawnRewardIcons();

    bool _showLevelUpPanel = false;
    bool _giveCombatRewards = false;
    // Until the base has loaded its buildings, their levels are not theirs yet: saving them would
    // overwrite the stored base with zeros.
    bool _baseInitialized = false;
    bool _levelStarted = false;
};
