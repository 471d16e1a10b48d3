/*
 * Checks how followers are given spots at a worship place, how the place announces its follower
 * count, and how a house spawns more followers as it rises in level. The first fixture builds a
 * place with a row of spots and records each announced count; the second puts that place in a
 * village with a house and its spawner. Raising the game-loaded event seats the initial followers
 * at once. Spawned followers only reserve a spot and have to walk there before they count.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ai/AIWorshipper.h"
#include "game/base/areas/BaseArea.h"
#include "game/base/worship/WorshipPlace.h"
#include "game/base/worship/WorshipperSpawner.h"
#include "game/base/worship/WorshipperSpot.h"
#include "tests/support/game/FarmTestScene.h"

namespace {

using FarmTests::FarmWorld;

// A worship place at (0, 0, 10) with its spots in a row behind it, each with both looks.
class WorshipTest : public ::testing::Test {
protected:
    // Nothing is seated here: the place acts on its initial count when the game-loaded event is
    // raised, so a test can still change the setup before that. Without a parent the place stands
    // at the root of the world.
    WorshipPlace* AddPlace(int spots, int initial, Engine::Transform* parent = nullptr) {
        auto* place = world.Add<WorshipPlace>("Place", parent);
        place->transform().SetPosition({0.0f, 0.0f, 10.0f});
        place->initialWorshipperCount = initial;
        for (int i = 0; i < spots; ++i) {
            auto* spot = world.Add<WorshipperSpot>("Spot" + std::to_string(i), &place->transform());
            // Spots stand 2 apart along x, at x 0, 2, 4 and so on, which gives each a position
            // that can be told from the others.
            spot->transform().SetPosition({2.0f * static_cast<float>(i), 0.0f, 12.0f});
            spot->visualActive = world.w.world.CreateGameObject("Active", &spot->transform());
            spot->visualPassive = world.w.world.CreateGameObject("Passive", &spot->transform());
        }
        place->onFollowerCountChanged.Add([this](int32_t count) { counts.push_back(count); });
        return place;
    }

    std::vector<AIWorshipper*> Worshippers() const { return world.w.world.FindObjectsOfType<AIWorshipper>(); }

    FarmWorld world;
    std::vector<int32_t> counts;
};

TEST_F(WorshipTest, InitialFollowersWorshipAtOnceAndExtrasWaitAtThePlaceWithoutASpot) {
    WorshipPlace* place = AddPlace(2, 3);

    GameEvents::OnGameLoaded.Invoke();

    const std::vector<AIWorshipper*> followers = Worshippers();
    ASSERT_EQ(followers.size(), 3u);
    // Relies on spots and followers coming in the same order, so the first two followers are
    // matched to spots by index.
    const std::vector<WorshipperSpot*> spots = place->GetSpots();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(followers[i]->IsWorshipping());
        EXPECT_EQ(followers[i]->GetSpot(), spots[i]);
        EXPECT_EQ(followers[i]->transform().position(), spots[i]->transform().position());
        EXPECT_TRUE(spots[i]->visualActive->activeSelf());
        EXPECT_FALSE(spots[i]->visualPassive->activeSelf());
    }
    EXPECT_FALSE(followers[2]->IsWorshipping());
    EXPECT_EQ(followers[2]->GetSpot(), nullptr);
    EXPECT_EQ(followers[2]->transform().position(), place->transform().position());
    // Each seated follower is announced by itself, with the count going 1 then 2, and each plays
    // the ritual. The third has no spot and adds to neither.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(world.ritual->plays, 2);

    // The follower without a spot never walks off.
    world.Tick({followers[2]}, 120);
    EXPECT_EQ(followers[2]->transform().position(), place->transform().position());
    EXPECT_FALSE(followers[2]->IsWorshipping());
}

TEST_F(WorshipTest, ALaterGameLoadedEventSeatsNobodyAgain) {
    AddPlace(3, 1);
    GameEvents::OnGameLoaded.Invoke();
    GameEvents::OnGameLoaded.Invoke();

    EXPECT_EQ(Worshippers().size(), 1u);
}

TEST_F(WorshipTest, AnInactiveSpotIsNeverHandedOut) {
    WorshipPlace* place = AddPlace(3, 0);
    GameEvents::OnGameLoaded.Invoke();
    const std::vector<WorshipperSpot*> spots = place->GetSpots();
    spots[1]->gameObject().SetActive(false);

    // The call reserves the spot it returns, so repeating it walks along the row and the order of
    // these checks matters. The inactive middle one is skipped, and once the row is used up the
    // result is null.
    EXPECT_EQ(place->GetEmptyWorshipperSpot(), spots[0]);
    EXPECT_EQ(place->GetEmptyWorshipperSpot(), spots[2]);
    EXPECT_EQ(place->GetEmptyWorshipperSpot(), nullptr);
    EXPECT_TRUE(spots[0]->Reserved());
    EXPECT_FALSE(spots[1]->Reserved());
}

TEST_F(WorshipTest, ACountFallingToZeroIsAnnouncedAndPlaysNoRitual) {
    WorshipPlace* place = AddPlace(1, 1);
    GameEvents::OnGameLoaded.Invoke();
    ASSERT_EQ(world.ritual->plays, 1);

    place->GetSpots()[0]->ToggleActive(false);
    // The spot is already passive, so the second call must not announce zero again.
    place->GetSpots()[0]->ToggleActive(false);

    EXPECT_EQ(counts, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(world.ritual->plays, 1);
    // The ritual plays at the place, z 10, and not at the spot, which stands at z 12.
    EXPECT_EQ(world.ritual->lastAt, place->transform().position());
}

// The village holds the place and a house whose spawner adds followers at levels 1 and 3.
class WorshipperSpawnerTest : public WorshipTest {
protected:
    // The place, area, house and spawner all exist before the game-loaded event is raised. The
    // house is not initialised here, because its Init does the spawning and each test starts that
    // itself.
    void SetUp() override {
        Engine::GameObject* village = world.w.world.CreateGameObject("Village");
        place = AddPlace(4, 0, &village->transform());
        area = village->AddComponent<BaseArea>();
        house = world.AddBuilding("House", Building::Type::WorshipHouse, 601, 3, &village->transform());
        spawner = house->gameObject().AddComponent<WorshipperSpawner>();
        // The house is built at level 3, so both thresholds have been reached by the time it is
        // initialised.
        spawner->spawnAtBuildingLevels = {1, 3};
        auto* point = world.w.world.CreateGameObject("SpawnPoint", &house->transform());
        point->transform().SetPosition({-5.0f, 0.0f, 0.0f});
        spawner->spawnPoint = &point->transform();
        GameEvents::OnGameLoaded.Invoke();
    }

    WorshipPlace* place = nullptr;
    BaseArea* area = nullptr;
    Building* house = nullptr;
    WorshipperSpawner* spawner = nullptr;
};

TEST_F(WorshipperSpawnerTest, AtLevelThreeTheSceneStartSpawnsTwoFollowersAndALevelUpToFourNone) {
    house->Init();

    std::vector<AIWorshipper*> followers = house->GetComponentsInChildren<AIWorshipper>();
    // One follower for each threshold reached, 1 and 3. Level 4 is not in the list, so the later
    // level-up adds nobody.
    ASSERT_EQ(followers.size(), 2u);
    for (AIWorshipper* follower : followers) {
        EXPECT_EQ(follower->transform().position(), Engine::Vector3(-5.0f, 0.0f, 0.0f));
        ASSERT_NE(follower->GetSpot(), nullptr);
        // The spot is held from the moment of spawning, before the follower arrives, so two
        // followers cannot be sent to the same one.
        EXPECT_TRUE(follower->GetSpot()->Reserved());
    }
    EXPECT_EQ(area->GetWorshipPlace(), place);

    house->LevelUp();
    house->Refresh();

    EXPECT_EQ(house->GetComponentsInChildren<AIWorshipper>().size(), 2u);
}

TEST_F(WorshipperSpawnerTest, ASpawnedFollowerWalksToItsSpotAndIsCounted) {
    house->Init();
    AIWorshipper* follower = house->GetComponentsInChildren<AIWorshipper>()[0];
    const Engine::Vector3 spot = follower->GetSpot()->transform().position();

    // Two followers were spawned but just this one is ticked, which is why the announced count
    // ends at 1.
    world.Tick({follower}, 600);

    EXPECT_TRUE(follower->IsWorshipping());
    EXPECT_TRUE(follower->GetSpot()->Active());
    const Engine::Vector3 d = follower->transform().position() - spot;
    // The follower stops within its agent's reach distance and need not stand exactly on the spot;
    // height is left out of the distance.
    EXPECT_LE(std::sqrt(d.x * d.x + d.z * d.z), follower->GetComponent<Engine::IPathAgent>()->endReachedDistance);
    EXPECT_EQ(counts, (std::vector<int32_t>{1}));
}

} // namespace
