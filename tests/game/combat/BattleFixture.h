#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Template.h"
#include "engine/time/RunOnWorker.h"
#include "engine/time/Time.h"
#include "game/base/character/RegisterPlayerComponents.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/combat/CombatPlayer.h"
#include "game/combat/RegisterBattleComponents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/data/Assets.h"
#include "game/foundation/data/LevelDatabase.h"
#include "game/foundation/save/PersistentData.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/AdsController.h"
#include "game/ui/UILevelCompletePanel.h"
#include "game/ui/UILevelFailedPanel.h"
#include "game/ui/core/UIManager.h"
#include "game/ui/hud/UICombatPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/combat/LevelFixture.h"

namespace CombatTesting {

// The battle scene as its file has it, in code: the manager with the strategy manager and level
// controller, a combat player, the camera views, and levels whose formation areas stand 10 m before
// and behind the origin.
class BattleFixture : public LevelFixture {
protected:
    BattleFixture() {
        RegisterPlayerComponents(w.registry());
        RegisterBattleComponents(w.registry());
        Assets<Engine::Template>::ResetForTests();
        Engine::PlayerPrefs::ResetForTests();
        PersistentData::ResetForTests();
        SaveController::ResetForTests();
        GameTime::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        AdsController::ResetForTests();
        Controls::Enabled = true;
        GameTime::ResetTimeProgress();
        // The start chain's worker step resumes in the next frame, so frames are the same every run.
        Engine::WorkerSettings::resumeInNextFrame = true;
        database->combatPlayerCharacter = w.world.templates().Add(
            "player/combat_player_character",
            nlohmann::json::parse(R"({"id": "character", "name": "Character", "layer": 9,
                "components": [{"type": "PlayerCharacter"}]})"));
    }
    ~BattleFixture() override {
        Engine::WorkerSettings::resumeInNextFrame = false;
        Assets<Engine::Template>::ResetForTests();
        Controls::Enabled = true;
        Engine::Time::SetTimeScale(1.0f);
    }

    // A level template of that id: the two formation areas and a marker object named after it.
    void AddLevel(const std::string& id) {
        w.world.templates().Add(id, nlohmann::json::parse(R"({"id": "level", "name": ")" + id + R"(",
            "components": [{"type": "Level"}],
            "children": [
              {"id": "own", "name": "PlayerArea", "transform": {"position": [0, 0, -10]},
               "components": [{"type": "UnitArea", "fields": {"team": 0}}]},
              {"id": "enemy", "name": "EnemyArea", "transform": {"position": [0, 0, 10]},
               "components": [{"type": "UnitArea", "fields": {"team": 1}}]}]})"));
    }

    void SetLevels(std::vector<std::string> ids) {
        auto levels = std::make_shared<LevelDatabase>();
        for (const std::string& id : ids) {
            AddLevel(id);
            levels->levelReferences.push_back(AssetReference{id});
        }
        database->levels = levels;
    }

    // The UI manager with the combat panel (and its hidden begin-battle button) first and the two end
    // panels, all hidden.
    void AddEndPanels() {
        Engine::GameObject* ui = w.world.CreateGameObject("UI");
        auto* manager = ui->AddComponent<UIManager>();
        combatPanel = MakePanel<UICombatPanel>("CombatPanel", ui);
        victoryPanel = MakePanel<UILevelCompletePanel>("VictoryPanel", ui);
        defeatPanel = MakePanel<UILevelFailedPanel>("DefeatPanel", ui);
        defeatPanel->reasonLabel = w.world.CreateGameObject("Reason", &defeatPanel->transform())->AddComponent<Engine::Text>();
        defeatPanel->reasonLabel->SetText("authored");
        Engine::GameObject* button = w.world.CreateGameObject("BeginBattle", &combatPanel->transform());
        combatPanel->combatInitButton = button->AddComponent<Engine::Button>();
        button->SetActive(false);
        manager->panels = {combatPanel, victoryPanel, defeatPanel};
    }
    template <class T> T* MakePanel(const std::string& name, Engine::GameObject* parent) {
        Engine::GameObject* object = w.world.CreateGameObject(name, &parent->transform());
        object->SetActive(false);
        return object->AddComponent<T>();
    }

    // Enters the battle scene and builds its objects; the chain starts at the first frame.
    void OpenBattle() {
        EnterScene("__CombatScene");
        cameras = w.world.CreateGameObject("Cameras")->AddComponent<CameraManager>();
        for (GameCamera view : {GameCamera::Follow, GameCamera::World, GameCamera::EnemyBase, GameCamera::Tower})
            cameras->cameraMap[view] = w.world.CreateGameObject("View")->AddComponent<Engine::VirtualCamera>();
        AddEndPanels();
        w.Load(R"({"objects": [
            {"id": "battle", "name": "Battle", "components": [
              {"type": "CombatSceneManager"}, {"type": "StrategyManager"}, {"type": "LevelController"}]},
            {"id": "player", "name": "Player", "components": [{"type": "CombatPlayer"}]}]})");
        manager = w.world.FindObjectOfType<CombatSceneManager>();
        strategy = w.world.FindObjectOfType<StrategyManager>();
        controller = w.world.FindObjectOfType<LevelController>();
        player = w.world.FindObjectOfType<CombatPlayer>();
    }

    // Steps until the army has spawned: the frame that raised the loaded event.
    int StepUntilLoaded(int limit = 20) {
        int loadedFrame = -1;
        const int handler = GameEvents::OnGameLoaded.Add([&] { loadedFrame = Engine::Time::frameCount(); });
        for (int i = 0; i < limit && loadedFrame < 0; ++i) w.Step();
        GameEvents::OnGameLoaded.Remove(handler);
        return loadedFrame;
    }

    UICombatPanel* combatPanel = nullptr;
    UILevelCompletePanel* victoryPanel = nullptr;
    UILevelFailedPanel* defeatPanel = nullptr;
    CameraManager* cameras = nullptr;
    CombatSceneManager* manager = nullptr;
    CombatPlayer* player = nullptr;
};

} // namespace CombatTesting
