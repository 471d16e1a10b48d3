/*
 * Extends the combat fixture with what a battle needs: unit prefabs, named unit data, a small
 * formation grid, and helpers that build areas, towers and the battle object. The constructor
 * fills the shared unit database, which the game code reaches through the global resources. A test
 * then enters a scene if its name matters, calls MakeBattle, and hangs areas and towers under a
 * level. EnterScene has to come before MakeBattle, because only the resources and effects objects
 * are marked to survive the load.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/nav/NavComponents.h"
#include "engine/nav/NavGround.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/AIUnit.h"
#include "game/combat/CombatSceneManager.h"
#include "game/combat/Level.h"
#include "game/combat/LevelController.h"
#include "game/combat/MainBuildingUnit.h"
#include "game/combat/TowerUnit.h"
#include "game/combat/UnitArea.h"
#include "game/combat/UnitStatusDisplay.h"
#include "tests/game/combat/CombatFixture.h"

namespace CombatTesting {

// A battle object (strategy manager and level controller), unit templates and data in code, and the
// battle scene's name on request.
class LevelFixture : public CombatFixture {
protected:
    // The base constructor has already registered the combat types and created the database that
    // is filled here.
    LevelFixture() {
        Engine::RegisterRenderComponents(w.registry());
        Engine::RegisterPhysicsComponents(w.registry());
        Engine::RegisterNavComponents(w.registry());

        unitDatabase->unitDefaultPrefab = w.world.templates().Add(
            "units/unit_default", nlohmann::json::parse(R"({"id": "unit", "name": "Unit", "layer": 12,
                "components": [{"type": "AIUnit"}, {"type": "CombatComponent"}]})"));
        unitDatabase->unitVisualPrefab = w.world.templates().Add(
            "units/unit_visual", nlohmann::json::parse(R"({"id": "visual", "name": "Visual"})"));
        // The renderer reference is a path of template ids, root then child, so "status/icon" must
        // change along with the ids "status" and "icon".
        unitDatabase->statusPrefab = w.world.templates().Add(
            "units/status_display", nlohmann::json::parse(R"({"id": "status", "name": "Status",
                "components": [{"type": "UnitStatusDisplay", "fields": {"renderer": {"ref": "status/icon"}}}],
                "children": [{"id": "icon", "name": "Icon", "components": [{"type": "SpriteRenderer"}]}]})"));
        // Gives the sprite name for each status; the icon tests compare the renderer's sprite with
        // these strings.
        unitDatabase->statusMap = {{UnitStatusDisplay::Status::Defence, "Status_Defend"},
                                   {UnitStatusDisplay::Status::Attack, "Status_Attack"}};
        unitDatabase->map["skeleton"] = Named("Skeleton", 100);
        unitDatabase->map["archer"] = Named("Archer", 50);

        // Three columns, two rows; skeletons start in the front row, archers in the back one.
        auto grid = std::make_shared<UnitGridData>();
        // Three times two makes six cells, and the priority list below needs one entry for each,
        // so both must be changed together.
        grid->gridSize = {3, 2};
        grid->spacing = {2.0f, 2.0f};
        // The number beside each id is its starting row: 0 covers cells 0 to 2, and 1 covers cells
        // 3 to 5.
        grid->placements = {{"skeleton", 0}, {"archer", 1}};
        grid->oneDimensionalGrid.assign(6, UnitGridData::Priorities::P1);
        // Called once the size, spacing, placements and priorities are in place, as it works from
        // those fields.
        grid->LoadValues();
        unitDatabase->gridData = grid;
    }
    // The path stays empty unless EnterScene ran, so tests that load no scene delete nothing.
    ~LevelFixture() override {
        if (!contentDir.empty()) std::filesystem::remove_all(contentDir);
    }

    static std::shared_ptr<UnitData> Named(const std::string& asset, int32_t maxHealth) {
        auto data = Data(maxHealth);
        data->assetName = asset;
        return data;
    }

    // Loads an empty scene of that name, keeping the fixture's objects.
    void EnterScene(const std::string& name) {
        // The process id and the test name keep the directories of tests running side by side
        // apart.
        contentDir = std::filesystem::temp_directory_path() /
                     ("bonehold-teams-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(contentDir / "scenes");
        std::ofstream(contentDir / "scenes" / (name + ".json")) << R"({"objects": []})";
        w.world.SetContentDirectory(contentDir.string());
        w.world.DontDestroyOnLoad(&The::Resources->gameObject());
        w.world.DontDestroyOnLoad(&effects->gameObject());
        // A failed assertion leaves this function only; the calling test carries on and fails
        // later on its own checks.
        ASSERT_TRUE(w.world.scenes().LoadSceneNow(name));
    }

    // The strategy manager and level controller on one object, as the battle scene has them.
    void MakeBattle() {
        // The controller's transform later serves as parent for levels and created units.
        Engine::GameObject* battle = w.world.CreateGameObject("Battle");
        strategy = battle->AddComponent<StrategyManager>();
        controller = battle->AddComponent<LevelController>();
        The::Strategy = strategy;
        The::LevelController = controller;
    }

    // The position is set after parenting, and the team before the world steps, so the area starts
    // with both in place.
    UnitArea* MakeArea(Engine::Transform* parent, int32_t team, Engine::Vector3 position) {
        Engine::GameObject* object = w.world.CreateGameObject("Area");
        if (parent) object->transform().SetParent(parent, false);
        object->transform().SetPosition(position);
        auto* area = object->AddComponent<UnitArea>();
        area->team = team;
        return area;
    }

    // A tower of `stages` stage objects with a box collider and obstacle of `size`.
    template <class T = TowerUnit>
    T* MakeTower(int32_t team, int32_t maxHealth, int stages, Engine::Transform* parent = nullptr,
                 Engine::Vector3 position = {}, Engine::Vector3 size = {2, 4, 2}) {
        // T has to offer the fields of TowerUnit that are set below; MainBuildingUnit is the other
        // type used. The tower is not initialised here: it gets its team record and health when a
        // level holding it is set.
        Engine::GameObject* object = w.world.CreateGameObject("Tower");
        object->SetLayer(11);
        if (parent) object->transform().SetParent(parent, false);
        object->transform().SetPosition(position);
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->size = size;
        // Lifts the box by half its height so that its bottom rests at the object's origin: a
        // height of 4 spans 0 to 4.
        box->center = Engine::Vector3{0.0f, size.y / 2, 0.0f};
        auto* obstacle = object->AddComponent<Engine::NavObstacle>();
        obstacle->size = size;
        T* tower = object->AddComponent<T>();
        tower->team = team;
        auto data = Named("Tower", maxHealth);
        data->type = UnitType::Tower;
        data->unitCategory = UnitCategory::Building;
        data->sizeRadius = 1.5f;
        tower->data = data;
        tower->blikMat = std::make_shared<Engine::Material>("tower");
        // With zero stages the list stays empty, which suits tests that look only at timers or
        // health.
        for (int i = 0; i < stages; ++i) {
            Engine::GameObject* stage = w.world.CreateGameObject("Stage" + std::to_string(i));
            stage->transform().SetParent(&object->transform(), false);
            tower->visualStages.emplace_back(stage);
        }
        return tower;
    }

    // The index of the one active stage, or -1 when none or several are.
    static int ActiveStage(const TowerUnit& tower) {
        int found = -1;
        for (size_t i = 0; i < tower.visualStages.size(); ++i) {
            if (!tower.visualStages[i]->activeSelf()) continue;
            // A second active stage ends the search at once: stages on, off, on give 0 first and
            // then -1.
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
        return found;
    }

    // Set by EnterScene and used by the destructor as the sign that there is a directory to
    // remove.
    std::filesystem::path contentDir;
    // Both pointers are null until MakeBattle runs, and the world owns what they point at.
    StrategyManager* strategy = nullptr;
    LevelController* controller = nullptr;
};

} // namespace CombatTesting
