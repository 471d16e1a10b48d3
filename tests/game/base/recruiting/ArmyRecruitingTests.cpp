/*
 * Checks that a barracks recruits units over time up to the capacity of its level, and that its
 * progress widget, effect, log and the army totals agree with that. The fixture prepares the save,
 * the widget template, a battle and a base; a helper then writes the level to the save, assembles
 * the barracks and initialises the base. Time passes through direct updates of the base manager,
 * so a test decides exactly how many frames go by. Capacity comes from a table indexed by level,
 * and a reward event can fill the army at once.
 */
#include "game/base/recruiting/CombatUnitSpawner.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/Text.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/buildings/Building.h"
#include "game/foundation/save/SaveController.h"
#include "game/ui/UIArmyOfferPopup.h"
#include "game/ui/world/UIUnitSpawnerProgress.h"
#include "tests/game/combat/LevelFixture.h"

namespace {

using namespace CombatTesting;

constexpr float kFrame = 1.0f / 60.0f;

// A skeleton barracks in the base with its progress widget, in-progress effect and spawn point.
class ArmyRecruiting : public LevelFixture {
protected:
    void SetUp() override {
        SaveController::ResetForTests();
        SaveController::Initialize();
        // Recruits are logged at debug level, and the tests read those lines back.
        Engine::Log::SetLevel(Engine::LogLevel::Debug);
        Engine::RegisterUIComponents(w.registry());
        w.registry().Register<UIUnitSpawnerProgress>("UIUnitSpawnerProgress");
        // The template must be stored before a barracks is initialised, as its widget comes from
        // here. The reference by id ties the widget's text field to its child object.
        database->unitSpawnerProgress = w.world.templates().Add("ui/progress", nlohmann::json::parse(R"({
            "id": "widget", "name": "Progress",
            "components": [ { "type": "UIUnitSpawnerProgress", "fields": { "text": { "ref": "widget/text", "component": "Text" } } } ],
            "children": [ { "id": "text", "name": "Text", "components": [ { "type": "Text" } ] } ] })"));
        EnterScene("__BaseScene");
        MakeBattle();
        Engine::GameObject* root = w.world.CreateGameObject("Base");
        base = root->AddComponent<BaseManager>();
        // Makes this manager the global one before a barracks is built on it.
        The::BaseManager = base;
        MakeArea(&root->transform(), 0, {0, 0, -5});
    }
    void TearDown() override { SaveController::ResetForTests(); }

    CombatUnitSpawner* Barracks(int32_t level, std::vector<int32_t> unitsPerLevel, const std::string& unitId = "skeleton") {
        // The level is written to the save under 501, the same index the building gets below, and
        // before Init, so the barracks starts at that level.
        SaveController::Base().GetBuildingSave(501).lvl = level;
        Engine::GameObject* object = w.world.CreateGameObject("SkeletonBarracks", &base->transform());
        auto* building = object->AddComponent<Building>();
        building->type = Building::Type::SkeletonBarracks;
        building->elementIndex = 501;
        auto* point = w.world.CreateGameObject("SpawnPoint", &object->transform());
        point->transform().SetPosition({10, 0, -3});
        Engine::GameObject* vfxObject = w.world.CreateGameObject("InProgress", &object->transform());
        // The effect starts on a hidden object, so a test that finds it playing knows the spawner
        // has started it.
        vfxObject->SetActive(false);
        vfx = vfxObject->AddComponent<Engine::ParticleSystem>();
        auto* spawner = object->AddComponent<CombatUnitSpawner>();
        auto data = std::make_shared<CombatUnitSpawnerData>();
        data->unitId = unitId;
        data->unitsPerLevel = std::move(unitsPerLevel);
        spawner->data = data;
        spawner->spawnPoint = &point->transform();
        spawner->inProgressVfx = vfx;
        // Comes last, when the data, spawn point and effect are all assigned; a spawner added
        // after this call would not be covered by it.
        base->Init();
        return spawner;
    }

    void Frames(int frames) {
        // Updates the base directly and does not step the world.
        for (int frame = 0; frame < frames; ++frame) base->GameUpdate(kFrame);
    }
    // Needs an existing widget, because the pointer is not checked.
    std::string Label(CombatUnitSpawner* spawner) const { return spawner->progressUi()->text->text(); }
    std::vector<std::string> Lines(Engine::LogLevel level) const {
        std::vector<std::string> lines;
        for (const auto& entry : w.log->entries)
            if (entry.level == level && entry.channel == "Recruiting") lines.push_back(entry.message);
        return lines;
    }

    BaseManager* base = nullptr;
    Engine::ParticleSystem* vfx = nullptr;
};

TEST_F(ArmyRecruiting, TheWidgetCountsUpToTheYellowMaxAndTheEffectStopsThere) {
    // Level 2 takes the second table entry, so the capacity is 5.
    CombatUnitSpawner* spawner = Barracks(2, {3, 5});
    ASSERT_NE(spawner->progressUi(), nullptr);
    EXPECT_TRUE(spawner->progressUi()->gameObject().activeSelf());
    EXPECT_EQ(Label(spawner), "0/5");
    EXPECT_TRUE(vfx->isPlaying());

    Frames(62);
    EXPECT_EQ(Label(spawner), "1/5");
    // A recruit takes 62 frames, so five take 310; the 62 already run are subtracted.
    Frames(310 - 62);
    EXPECT_EQ(Label(spawner), "<color=yellow>MAX</color>");
    EXPECT_FALSE(vfx->isPlaying());
    EXPECT_EQ(CombatInstance::GetArmy(), (std::map<std::string, int32_t>{{"skeleton", 5}}));
    EXPECT_EQ(CombatInstance::GetTotalArmyCapacity(), 5);
    EXPECT_EQ(Lines(Engine::LogLevel::Debug),
              (std::vector<std::string>{"Recruited skeleton (1/5)", "Recruited skeleton (2/5)", "Recruited skeleton (3/5)",
                                        "Recruited skeleton (4/5)", "Recruited skeleton (5/5)"}));
    // Recruits must belong to team 0, which is how they fight on the player's side.
    for (Unit* unit : controller->GetPlayerUnits()) {
        ASSERT_NE(unit->Team(), nullptr);
        EXPECT_EQ(unit->Team()->teamId, 0);
    }
}

TEST_F(ArmyRecruiting, AnUnbuiltBarracksHidesItsWidgetRecruitsNobodyAndStillPlaysItsEffect) {
    CombatUnitSpawner* spawner = Barracks(0, {3, 5});
    Frames(600);
    EXPECT_FALSE(spawner->progressUi()->gameObject().activeSelf());
    EXPECT_TRUE(controller->GetPlayerUnits().empty());
    EXPECT_EQ(CombatInstance::GetTotalArmyCount(), 0);
    EXPECT_TRUE(vfx->isPlaying()) << "below capacity, even a capacity of 0";
}

TEST_F(ArmyRecruiting, TheFirstLevelStartsRecruitingFromAFreshInterval) {
    CombatUnitSpawner* spawner = Barracks(0, {2, 4});
    // These 120 frames would be nearly two recruits' worth of time, but nothing may be saved up
    // while the capacity is 0.
    Frames(120);
    spawner->building->LevelUp();
    EXPECT_EQ(spawner->capacity(), 2);
    EXPECT_TRUE(spawner->progressUi()->gameObject().activeSelf());
    // After the level-up a full 62 frames are needed again: 61 give nobody and the next one gives
    // the first recruit.
    Frames(61);
    EXPECT_EQ(CombatInstance::GetTotalArmyCount(), 0);
    Frames(1);
    EXPECT_EQ(CombatInstance::GetTotalArmyCount(), 1);
}

TEST_F(ArmyRecruiting, TheSkipToFullRewardLogsEveryRecruit) {
    CombatUnitSpawner* spawner = Barracks(2, {3, 5});
    // Twice 62 frames, so two units are there when the reward arrives and it has three left to
    // add.
    Frames(124);
    UIArmyOfferPopup::onSkipToFullArmyRewarded.Invoke();
    EXPECT_TRUE(spawner->atCapacity());
    EXPECT_FALSE(vfx->isPlaying());
    const std::vector<std::string> lines = Lines(Engine::LogLevel::Debug);
    ASSERT_EQ(lines.size(), 5u);
    // Index 2 is the first unit added by the reward. It is logged with its own running count, just
    // like a timed recruit.
    EXPECT_EQ(lines[2], "Recruited skeleton (3/5)");
    EXPECT_EQ(lines[4], "Recruited skeleton (5/5)");
}

TEST_F(ArmyRecruiting, AnUnknownUnitKindLogsOneErrorAndRecruitsNothing) {
    CombatUnitSpawner* spawner = Barracks(2, {3, 5}, "dragon");
    // Updates, the reward and a refresh each give the spawner another chance to complain, yet the
    // error may appear once in total.
    Frames(600);
    UIArmyOfferPopup::onSkipToFullArmyRewarded.Invoke();
    spawner->building->Refresh();
    EXPECT_EQ(Lines(Engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(CombatInstance::GetArmy().empty());
    // The table would allow 5 at this level, but a kind that cannot be recruited must not add to
    // the army's capacity.
    EXPECT_EQ(CombatInstance::GetTotalArmyCapacity(), 0);
    EXPECT_TRUE(controller->GetPlayerUnits().empty());
    EXPECT_FALSE(spawner->progressUi()->gameObject().activeSelf());
}

} // namespace
