#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/foundation/scenes/CoreSceneManager.h"

class CombatPlayer;
class LevelController;

// The battle scene's manager: loads the level of the scenario, spawns the army, starts the level and
// ends the battle once.
class CombatSceneManager : public CoreSceneManager {
public:
    // The enemy base view stands this far from the enemy's main building in the first battle.
    static inline const Engine::Vector3 EnemyBaseViewOffset{0.0f, 30.0f, -40.0f};
    static constexpr float EnemyBasePanSeconds = 3.0f;

    static void RegisterFields(Engine::TypeBinding<CombatSceneManager>& b) {
        CoreSceneManager::RegisterFields(b);
    }

    void Init() override;
    void GameUpdate(float deltaTime) override;

    void StartGame();
    void SetupPlayerCharacter();
    static void AfterLoad();
    void PreLevelEnded();
    // Acts once per battle: a later call (the other main building falling inside the first one's
    // end delay) is logged and ignored.
    void OnLevelEnded(bool victory, std::string reason);

    LevelController* LvlController() const { return _levelController.Get(); }
    // Every end the battle was asked for, ignored ones too, in order; read by the end's tests.
    std::vector<std::pair<bool, std::string>> levelEndedCalls;
    int preLevelEndedCalls = 0;
    bool levelStarted() const { return _levelStarted; }
    bool levelEnded() const { return _levelEnded; }

protected:
    void Awake() override;
    Engine::Routine StartLevel() override;
    void OnLevelStarted() override;

private:
    Engine::Routine StartGameChain();
    Engine::Routine SetupLevel();
    Engine::Routine LoadLevelAsync();
    Engine::Routine PanToEnemyStatue();

    Engine::Ref<LevelController> _levelController;
    Engine::Ref<CombatPlayer> _player;
    // A nested step's error is logged where it is thrown; the chain stops on this flag.
    bool _levelLoaded = false;
    bool _levelStarted = false;
    bool _levelEnded = false;

};
