/*
 * Checks farm animals and their spawners by driving a simulated world tick by tick and comparing
 * results at exact tick numbers. Spawner tests call Init and then look at the animal it made.
 * Tests of a living animal tick it by hand through pickup, release, idling and walking. An animal
 * made without a spawner has no home and heads for a fixed point instead. A second of game time is
 * 60 ticks, and many checks sit one tick before and one tick after a boundary.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/ai/AIAnimal.h"
#include "game/ai/AIFarmer.h"
#include "game/ai/AnimalSpawner.h"
#include "game/foundation/data/GameUtils.h"
#include "game/ui/WorldText.h"
#include "tests/support/game/FarmTestScene.h"

namespace {

using FarmTests::FarmWorld;

// One row of the spawn table: the scene entered, the scenario index written to the general save,
// and whether Init should produce an animal.
struct SpawnCase {
    const char* name;
    const char* scene;
    int32_t scenarioIndex;
    bool spawns;
};

// The base spawns already at index 1, while the rows for other scenes change from no animal at 2
// to an animal at 3.
const SpawnCase kSpawnCases[] = {
    {"BaseSceneAtTheFirstScenario", "__BaseScene", 1, true},
    {"BattleBelowTheThreshold", "__CombatScene", 2, false},
    {"BattleAtTheThreshold", "__CombatScene", 3, true},
    {"OtherSceneAboveTheThreshold", "Arena", 4, true},
};

class AnimalSpawning : public ::testing::TestWithParam<SpawnCase> {
protected:
    FarmWorld world;
};

TEST_P(AnimalSpawning, SpawnsInTheBaseAndElsewhereFromTheRemoteScenarioThreshold) {
    world.EnterScene(GetParam().scene);
    // The index has to be in the save before Init, which is where the spawner decides whether to
    // make its animal.
    SaveController::General().scenarioIndex = GetParam().scenarioIndex;
    AnimalSpawner* spawner = world.AddSpawner("Spawner", nullptr, {4.0f, 0.0f, 4.0f});

    spawner->Init();
    // The second Init must change nothing; a second animal would show up in the child count below.
    spawner->Init();

    EXPECT_EQ(spawner->IsActive(), GetParam().spawns);
    EXPECT_EQ(spawner->GetAnimal() != nullptr, GetParam().spawns);
    // Counting the children catches an extra animal that GetAnimal, which returns a single
    // pointer, would hide.
    EXPECT_EQ(spawner->GetComponentsInChildren<AIAnimal>().size(), GetParam().spawns ? 1u : 0u);
    if (AIAnimal* animal = spawner->GetAnimal()) {
        EXPECT_EQ(animal->transform().position(), Engine::Vector3(4.0f, 0.0f, 4.0f));
        EXPECT_EQ(animal->GetHome(), spawner);
        EXPECT_EQ(animal->GetResourceType(), Resource::Type::Chicken);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, AnimalSpawning, ::testing::ValuesIn(kSpawnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A chicken spawner in the base, its animal spawned and its tree started.
class AnimalTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.EnterScene("__BaseScene");
        spawner = world.AddSpawner("Spawner", nullptr, {0.0f, 0.0f, 0.0f});
        spawner->Init();
        animal = spawner->GetAnimal();
        ASSERT_NE(animal, nullptr);
        // One world step comes between spawning and the first tick of any test, so the animal's
        // tree is running before a test drives it.
        world.w.Step();
        agent = animal->GetPathfinder();
    }

    FarmWorld world;
    AnimalSpawner* spawner = nullptr;
    AIAnimal* animal = nullptr;
    Engine::IPathAgent* agent = nullptr;
};

// The lock covers 60 ticks after the release, so the animal is still refused on tick 60 and
// accepted on tick 61.
TEST_F(AnimalTest, AnAnimalDroppedByThePlayerCannotBePickedUpForOneSecond) {
    animal->Pickup();
    EXPECT_FALSE(animal->IsPickable());
    animal->Release();

    world.Tick({animal}, 60);
    EXPECT_FALSE(animal->IsPickable());
    world.Tick({animal});
    EXPECT_TRUE(animal->IsPickable());
}

TEST_F(AnimalTest, AFreedAnimalRunsOffOnItsFirstTick) {
    world.Tick({animal});
    // Having no path here proves that the path found after the release comes from being freed and
    // not from ordinary roaming.
    ASSERT_FALSE(agent->hasPath());
    animal->Pickup();
    world.Tick({animal}, 5);
    animal->Release();

    world.Tick({animal});

    EXPECT_TRUE(agent->hasPath());
    const Engine::Vector3 d = agent->destination() - spawner->transform().position();
    // Distance is measured on the ground plane from the spawner; the small tolerance absorbs float
    // rounding for a goal right on the roam circle.
    EXPECT_LE(std::sqrt(d.x * d.x + d.z * d.z), spawner->roamRadius + 1e-5f);
}

TEST_F(AnimalTest, AnAnimalSpeaksOnceInEveryIdlePauseAfterAQuarterToAllOfIt) {
    // Two seconds at 60 ticks each. A quarter is 30 ticks, so the first speech may fall on ticks
    // 31 to 122.
    const int idleTicks = 120;
    std::vector<int> speeches;
    int before = WorldText::Spawned().count;
    for (int tick = 1; tick <= 3 * idleTicks; ++tick) {
        world.Tick({animal});
        // A speech is noticed as a change of the global spawn counter during one tick, so the
        // counter is read again after every tick.
        if (WorldText::Spawned().count != before) speeches.push_back(tick);
        before = WorldText::Spawned().count;
        // Keep it at home, so every pause starts on the next tick.
        if (agent->hasPath()) agent->Teleport(agent->destination(), false);
    }

    // The first pause starts on tick 1 and lasts until its 121st tick.
    ASSERT_GE(speeches.size(), 2u);
    EXPECT_EQ(WorldText::Spawned().text, "Speak1");
    EXPECT_GE(speeches[0], 1 + idleTicks / 4);
    EXPECT_LE(speeches[0], 2 + idleTicks);
    // The second speech must lie beyond tick 122, the last one allowed for the first pause; this
    // shows that a pause holds no more than one.
    EXPECT_GT(speeches[1], 2 + idleTicks);
}

struct HomelessCase {
    const char* name;
    AIAnimal::Type kind;
    Engine::Vector3 goal;
};

// Sheep leave towards negative x and z, while chickens and pigs share the opposite point.
const HomelessCase kHomelessCases[] = {
    {"Sheep", AIAnimal::Type::Sheep, {-85.0f, 0.0f, -20.0f}},
    {"Chicken", AIAnimal::Type::Chicken, {85.0f, 0.0f, 20.0f}},
    {"Pig", AIAnimal::Type::Pig, {85.0f, 0.0f, 20.0f}},
};

class HomelessAnimal : public ::testing::TestWithParam<HomelessCase> {
protected:
    // An animal of the kind as a storage makes it, then handed to the player and dropped at `at`.
    AIAnimal* MakeReleased(Engine::Vector3 at) {
        // The animal is instantiated straight from the prefab, with no spawner involved, which is
        // why it has no home to return to.
        Engine::GameObject* object =
            world.w.world.Instantiate(*world.animals->animalPrefab, at, Engine::Quaternion::identity());
        auto* made = object->GetComponent<AIAnimal>();
        made->Init(GetParam().kind);
        made->OnStore();
        world.w.Step();
        // The animal gets one tick in its stored state before it is picked up and released, so the
        // release interrupts a tree that has already run.
        world.Tick({made});
        made->Pickup();
        made->Release();
        return made;
    }

    FarmWorld world;
};

TEST_P(HomelessAnimal, WalksToItsOffMapPoint) {
    AIAnimal* made = MakeReleased({});

    world.Tick({made});

    EXPECT_EQ(made->GetHome(), nullptr);
    EXPECT_TRUE(made->GetPathfinder()->hasPath());
    EXPECT_EQ(made->GetPathfinder()->destination(), GetParam().goal);
}

TEST_P(HomelessAnimal, IsRemovedOneIdlePeriodAfterArriving) {
    // Starting one metre from the goal keeps the walk short, well inside the 100-tick limit of the
    // loop.
    AIAnimal* made = MakeReleased(GetParam().goal + Engine::Vector3(1.0f, 0.0f, 0.0f));
    // The reference turns false once the animal is destroyed, whereas the raw pointer must not be
    // used after the last tick.
    Engine::Ref<AIAnimal> alive(made);
    int walked = 0;
    while (!made->GetPathfinder()->reachedEndOfPath() && walked < 100) {
        world.Tick({made});
        ++walked;
    }
    // Separates a real arrival from the loop giving up at its limit; otherwise the tick count
    // below would start at the wrong moment.
    ASSERT_TRUE(made->GetPathfinder()->reachedEndOfPath());

    // One tick to stop, then the two-second pause of 120 ticks.
    world.Tick({made}, 121);
    // Still alive after 121 ticks, so the removal has to happen on exactly the 122nd.
    ASSERT_TRUE(alive);
    world.Tick({made});

    EXPECT_FALSE(alive);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HomelessAnimal, ::testing::ValuesIn(kHomelessCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RespawnCase {
    const char* name;
    float factor;
    int ticks;
};

// The full wait is 180 ticks, and the animal appears on the tick after it: 180 * 1.0 + 1 = 181 and
// 180 * 0.6 + 1 = 109.
const RespawnCase kRespawnCases[] = {
    {"NormalSpeed", 1.0f, 181},
    {"WorshipBonus", 0.6f, 109},
};

class SpawnerRespawn : public ::testing::TestWithParam<RespawnCase> {
protected:
    FarmWorld world;
};

TEST_P(SpawnerRespawn, ASpawnerWhoseAnimalAFarmerTookRespawnsAfterItsTimeTimesTheFactor) {
    world.EnterScene("__BaseScene");
    AnimalSpawner* spawner = world.AddSpawner("Spawner", nullptr, {});
    spawner->SetRespawnTimeFactor(GetParam().factor);
    spawner->Init();
    Engine::Ref<AIAnimal> first(spawner->GetAnimal());
    ASSERT_TRUE(spawner->IsAvailable());

    // Takes the animal with no farmer given; the spawner gives it up at once and its respawn time
    // starts to run.
    spawner->OnFarm(nullptr);
    EXPECT_FALSE(spawner->IsAvailable());
    EXPECT_TRUE(first->IsPickedUp());

    // Stops one tick short of the expected respawn, so an early animal fails here and a late one
    // fails after the next tick.
    world.Tick({spawner}, GetParam().ticks - 1);
    EXPECT_EQ(spawner->GetAnimal(), nullptr);
    world.Tick({spawner});
    ASSERT_NE(spawner->GetAnimal(), nullptr);
    // The spawner must hold a newly made animal, not the one that was taken.
    EXPECT_NE(spawner->GetAnimal(), first.Get());
}

INSTANTIATE_TEST_SUITE_P(Factors, SpawnerRespawn, ::testing::ValuesIn(kRespawnCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
