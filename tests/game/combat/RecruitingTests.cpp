/*
 * Checks how a barracks fills the player's army: its pace, the point where it stops, the capacity
 * it takes from the building's saved level, and the skip-to-full reward. The fixture prepares a
 * fresh save, a base and an army area. Barracks() then stores the level, builds the spawner and
 * initialises the base, so it has to run before RecruitFrames(), which drives the base's updates
 * and watches the army count. The tests compare the spawner, the CombatInstance totals and the
 * controller's unit list, which have to agree.
 */
#include "tests/game/combat/LevelFixture.h"

#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/buildings/Building.h"
#include "game/base/recruiting/CombatUnitSpawner.h"
#include "game/foundation/save/SaveController.h"
#include "game/ui/UIArmyOfferPopup.h"

namespace {

using namespace CombatTesting;

constexpr float kFrame = 1.0f / 60.0f;

// A skeleton barracks in the base at a saved level, with its spawn point and the base's army area.
class Recruiting : public LevelFixture {
protected:
    void SetUp() override {
        SaveController::ResetForTests();
        SaveController::Initialize();
        EnterScene("__BaseScene");
        MakeBattle();
        Engine::GameObject* root = w.world.CreateGameObject("Base");
        base = root->AddComponent<BaseManager>();
        The::BaseManager = base;
        MakeArea(&root->transform(), 0, {0, 0, -5});
    }
    // Clears the save again, so the level written by Barracks() does not reach a later test.
    void TearDown() override { SaveController::ResetForTests(); }

    CombatUnitSpawner* Barracks(int32_t level, std::vector<int32_t> unitsPerLevel) {
        // The save entry and the building's elementIndex below share the number 501; they must
        // match for the building to find this level.
        SaveController::Base().GetBuildingSave(501).lvl = level;
        Engine::GameObject* object = w.world.CreateGameObject("SkeletonBarracks", &base->transform());
        object->transform().SetPosition({10, 0, 0});
        auto* building = object->AddComponent<Building>();
        building->type = Building::Type::SkeletonBarracks;
        building->elementIndex = 501;
        auto* point = w.world.CreateGameObject("SpawnPoint", &object->transform());
        // A world position, although the parent already stands at x = 10: the recruits are later
        // measured from exactly (10, 0, -3).
        point->transform().SetPosition({10, 0, -3});
        auto* spawner = object->AddComponent<CombatUnitSpawner>();
        auto data = std::make_shared<CombatUnitSpawnerData>();
        data->unitId = "skeleton";
        data->unitsPerLevel = std::move(unitsPerLevel);
        spawner->data = data;
        spawner->spawnPoint = &point->transform();
        // Comes last, when the building, its data and its spawn point are already in place under
        // the base.
        base->Init();
        return spawner;
    }

    // The frame numbers at which the army grew, over `frames` frames of the base's update.
    std::vector<int> RecruitFrames(int frames) {
        std::vector<int> at;
        // Starting from the present count keeps units already in the army out of the result. Two
        // recruits in one frame would give a single entry.
        int32_t count = CombatInstance::GetTotalArmyCount();
        for (int frame = 1; frame <= frames; ++frame) {
            base->GameUpdate(kFrame);
            if (CombatInstance::GetTotalArmyCount() != count) {
                count = CombatInstance::GetTotalArmyCount();
                at.push_back(frame);
            }
        }
        return at;
    }

    BaseManager* base = nullptr;
};

// Level 2 takes the second entry of {3, 5}, so the capacity is 5. The fifth recruit comes at frame
// 310, and the remaining 290 frames show that no sixth follows.
TEST_F(Recruiting, ALevelTwoBarracksRecruitsOneASecondUpToItsCapacityThenStops) {
    CombatUnitSpawner* spawner = Barracks(2, {3, 5});
    EXPECT_EQ(spawner->capacity(), 5);
    EXPECT_EQ(CombatInstance::GetTotalArmyCapacity(), 5);
    EXPECT_FALSE(CombatInstance::IsArmyFull());

    // Each second fills the timer over 60 frames (61 in float), and the next frame recruits.
    EXPECT_EQ(RecruitFrames(600), (std::vector<int>{62, 124, 186, 248, 310}));
    EXPECT_EQ(CombatInstance::GetArmy().at("skeleton"), 5);
    EXPECT_TRUE(spawner->atCapacity());
    EXPECT_TRUE(CombatInstance::IsArmyFull());

    const std::vector<Unit*> recruits = controller->GetPlayerUnits();
    ASSERT_EQ(recruits.size(), 5u);
    for (Unit* unit : recruits) {
        const Engine::Vector3 offset = unit->transform().position() - Engine::Vector3{10, 0, -3};
        const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
        EXPECT_GE(distance, 0.5f);
        EXPECT_LE(distance, 1.0f);
        EXPECT_EQ(unit->Orders(), StrategyManager::Orders::Defend);
        const Engine::Vector3 facing = unit->transform().rotation() * Engine::Vector3{0, 0, 1};
        EXPECT_NEAR(facing.z, -1.0f, 1e-5f) << "recruits face world back";
    }
}

struct CapacityCase {
    const char* name;
    int32_t level;
    int32_t capacity;
};

class RecruitCapacity : public Recruiting, public ::testing::WithParamInterface<CapacityCase> {};

const CapacityCase kCapacityCases[] = {
    {"Unbuilt", 0, 0},
    {"FirstLevel", 1, 3},
    {"LastEntry", 3, 7},
    {"PastTheTable", 9, 7},
};

// Level n reads entry n - 1: level 1 gives 3 and level 3 gives 7. Level 0 gives no capacity, and
// level 9 stays at the last entry, 7.
TEST_P(RecruitCapacity, TheCapacityFollowsTheLevelAndTheLastEntryBeyond) {
    CombatUnitSpawner* spawner = Barracks(GetParam().level, {3, 5, 7});
    EXPECT_EQ(spawner->capacity(), GetParam().capacity);
    EXPECT_EQ(CombatInstance::GetTotalArmyCapacity(), GetParam().capacity);
    // Seven recruits at 62 frames apiece need 434 frames; running 720 leaves time for one too many
    // to show up.
    RecruitFrames(60 * 12);
    EXPECT_EQ(CombatInstance::GetTotalArmyCount(), GetParam().capacity);
    EXPECT_EQ(static_cast<int32_t>(controller->GetPlayerUnits().size()), GetParam().capacity);
}

INSTANTIATE_TEST_SUITE_P(Levels, RecruitCapacity, ::testing::ValuesIn(kCapacityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recruiting, TheSkipToFullRewardRecruitsTheRestAtOnce) {
    CombatUnitSpawner* spawner = Barracks(2, {3, 5});
    // Recruits arrive at frames 62 and 124, so three of the five are still missing when the reward
    // fires. No frame runs after Invoke, so they must appear within the call itself.
    RecruitFrames(124);
    ASSERT_EQ(spawner->spawnedUnits(), 2);
    UIArmyOfferPopup::onSkipToFullArmyRewarded.Invoke();
    EXPECT_EQ(spawner->spawnedUnits(), 5);
    EXPECT_EQ(controller->GetPlayerUnits().size(), 5u);
    EXPECT_TRUE(spawner->atCapacity());
    EXPECT_TRUE(CombatInstance::IsArmyFull());
}

} // namespace
