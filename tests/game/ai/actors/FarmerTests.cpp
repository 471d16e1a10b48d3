/*
 * Checks the work cycle of farmers: standing, choosing a free spot, working, carrying the yield
 * and unloading it into the farm's storage. Most tests build a farm, hang deposits or a spawner
 * under its first group, call Init and then tick the farmers together. The content must be in
 * place before Init, and the list of farmers is filled only by Init. The animal storage tests skip
 * the field work and put units on the farmer directly, so that only the unloading is exercised.
 * Counts in the storage, on the farmer and among the visuals are compared so that no unit is lost
 * or doubled.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/ai/AIAnimal.h"
#include "game/ai/AIFarmer.h"
#include "game/ai/AnimalSpawner.h"
#include "game/base/character/Character.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/character/CharacterTools.h"
#include "game/base/resources/ResourceVisual.h"
#include "game/base/storages/AnimalStorage.h"
#include "game/base/storages/AnimalStorageHolder.h"
#include "tests/support/game/FarmTestScene.h"

namespace {

using FarmTests::FarmWorld;
using Info = FarmLevelInfo;

// Distance on the ground plane; a difference in height is ignored.
float Flat(Engine::Vector3 a, Engine::Vector3 b) {
    const Engine::Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

// Searches the animator's call history from the newest entry back, skipping calls that are not
// triggers. Returns the trigger's hash, or 0 when none was fired.
int LastTrigger(const AIFarmer* farmer) {
    const auto& history = farmer->GetCharacter()->Body()->GetAnimator()->history();
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (it->kind == Engine::AnimatorCall::Kind::SetTrigger) return it->id;
    return 0;
}

struct ToolCase {
    const char* name;
    Resource::Type type;
    CharacterTools::ToolType tool;
    const char* workStart;
    const char* workEnd;
};

// The chicken row is the exception: its farmer has no tool and uses the animal pair of triggers
// instead of the common one.
const ToolCase kToolCases[] = {
    {"Wood", Resource::Type::Wood, CharacterTools::ToolType::Axe, "Gather_Start", "Gather_Finish"},
    {"Stone", Resource::Type::Stone, CharacterTools::ToolType::Pickaxe, "Gather_Start", "Gather_Finish"},
    {"Pumpkin", Resource::Type::Pumpkin, CharacterTools::ToolType::Sickle, "Gather_Start", "Gather_Finish"},
    {"Mushroom", Resource::Type::Mushroom, CharacterTools::ToolType::Sickle, "Gather_Start", "Gather_Finish"},
    {"Chicken", Resource::Type::Chicken, CharacterTools::ToolType::Invalid, "Gather_Animal_Start",
     "Gather_Animal_Finish"},
};

class FarmerTools : public ::testing::TestWithParam<ToolCase> {
protected:
    FarmWorld world;
};

TEST_P(FarmerTools, AFarmerHoldsItsFarmsToolAndUsesItsWorkTriggers) {
    // The three numbers of the level info are the farmer count, the storage capacity and the load
    // a farmer carries before unloading.
    auto s = world.AddFarm(GetParam().type, 1, {Info{1, 20, 3}});
    s.farm->Init();
    AIFarmer* farmer = s.farm->Farmers().at(0);
    CharacterTools* tools = farmer->GetCharacter()->Tools();

    EXPECT_EQ(tools->DefaultTool(), GetParam().tool);
    EXPECT_EQ(tools->EquippedTool(), GetParam().tool);
    EXPECT_EQ(farmer->IsAnimalFarmer(), GetParam().type == Resource::Type::Chicken);
    farmer->ToggleGatherAnim(true);
    // Switching on twice in a row must still leave the start trigger as the latest one.
    farmer->ToggleGatherAnim(true);
    EXPECT_EQ(LastTrigger(farmer), Engine::Animator::StringToHash(GetParam().workStart));
    farmer->ToggleGatherAnim(false);
    EXPECT_EQ(LastTrigger(farmer), Engine::Animator::StringToHash(GetParam().workEnd));
}

INSTANTIATE_TEST_SUITE_P(Farms, FarmerTools, ::testing::ValuesIn(kToolCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pumpkin farm at level 1 whose farmers start next to the field at the origin; its storage
// stands 10 m behind.
class FarmerTest : public ::testing::Test {
protected:
    // Fills the farm and group members that the other helpers and tests rely on, so it has to run
    // first. It does not call Init, which leaves the test room to add deposits before the farmers
    // are made.
    template <class StorageType = ResourceStorage>
    void MakeFarm(Resource::Type type, Info info) {
        s = world.AddFarm<StorageType>(type, 1, {info});
        group = &world.Group(s, 0)->transform();
    }

    // The list is built anew from the farm on each call and is empty until the farm's Init has
    // made the farmers.
    std::vector<IUpdatable*> Actors() const {
        std::vector<IUpdatable*> actors;
        for (AIFarmer* farmer : s.farm->Farmers()) actors.push_back(farmer);
        return actors;
    }

    // Ticks until the farmer starts working; the number of ticks taken, or -1.
    int TickUntilWorking(AIFarmer* farmer, int limit = 600) {
        for (int tick = 1; tick <= limit; ++tick) {
            // Ticks all farmers of the farm, so the others move on as well while one is watched.
            world.Tick(Actors());
            if (farmer->IsGatherPlaying()) return tick;
        }
        // A timeout gives -1, which fails the callers' checks for more than 0 as well as those for
        // more than 60.
        return -1;
    }

    FarmWorld world;
    FarmWorld::FarmSetup s;
    Engine::Transform* group = nullptr;
};

TEST_F(FarmerTest, AResourceFarmerHarvestsOnItsHundredAndTwentyFirstWorkTick) {
    MakeFarm(Resource::Type::Pumpkin, Info{1, 20, 3});
    ResourceDeposit* patch = world.AddDeposit("Patch", group, {0.0f, 0.0f, 0.0f}, 5);
    s.farm->Init();
    AIFarmer* farmer = s.farm->Farmers()[0];
    // The patch is right beside the farmer, so the wait of over 60 ticks is its standing time and
    // not the walk.
    ASSERT_GT(TickUntilWorking(farmer), 60);

    // The tick on which work began is the first work tick. Another 119 make 120, still without a
    // hit, and the next one is the 121st.
    world.Tick(Actors(), 119);
    EXPECT_EQ(patch->HitCount(), 0);
    world.Tick(Actors());

    EXPECT_EQ(patch->HitCount(), 1);
    EXPECT_FALSE(farmer->IsGatherPlaying());
    // The patch has hits left, yet the farmer lets go of it after each harvest and has to choose a
    // target again.
    EXPECT_EQ(farmer->GetTarget(), nullptr);
}

TEST_F(FarmerTest, AnAnimalFarmerTakesTheAnimalOnItsThreeHundredthWorkTick) {
    // Outside the base a spawner stays empty below scenario 3, so the index is set before the
    // spawner's Init.
    SaveController::General().scenarioIndex = 3;
    MakeFarm<AnimalStorage>(Resource::Type::Chicken, Info{1, 20, 3});
    AnimalSpawner* spawner = world.AddSpawner("Coop", group, {0.0f, 0.0f, 0.0f});
    spawner->Init();
    s.farm->Init();
    AIFarmer* farmer = s.farm->Farmers()[0];
    ASSERT_GT(TickUntilWorking(farmer), 60);

    // The tick on which work began counts as the first: 1 + 298 = 299 leaves the animal in place,
    // and the 300th takes it.
    world.Tick(Actors(), 298);
    EXPECT_NE(spawner->GetAnimal(), nullptr);
    world.Tick(Actors());
    EXPECT_EQ(spawner->GetAnimal(), nullptr);
    // The spawner loses the animal first; the farmer's count and its holder are checked only after
    // these extra ticks.
    world.Tick(Actors(), 15);

    EXPECT_EQ(farmer->GetTotalInStorage(), 1);
    EXPECT_EQ(farmer->GetStorageHolder()->GetComponentsInChildren<AIAnimal>().size(), 1u);
}

TEST_F(FarmerTest, TwoFarmersNeverPickTheSameSpot) {
    MakeFarm(Resource::Type::Pumpkin, Info{2, 20, 3});
    world.AddDeposit("Near", group, {0.0f, 0.0f, 2.0f}, 5);
    world.AddDeposit("Far", group, {0.0f, 0.0f, 6.0f}, 5);
    s.farm->Init();

    // Long enough to pass the standing time of about a second, so both farmers have had their
    // chance to choose.
    world.Tick(Actors(), 70);

    const std::vector<AIFarmer*> farmers = s.farm->Farmers();
    ASSERT_NE(farmers[0]->GetTarget(), nullptr);
    ASSERT_NE(farmers[1]->GetTarget(), nullptr);
    // Both farmers would prefer the same deposit if distance alone decided; a spot chosen by one
    // must be closed to the other.
    EXPECT_NE(farmers[0]->GetTarget(), farmers[1]->GetTarget());
}

TEST_F(FarmerTest, AFarmerWithoutAFreeSpotStandsWithItsIdleEffectOn) {
    MakeFarm(Resource::Type::Pumpkin, Info{2, 20, 3});
    world.AddDeposit("Only", group, {0.0f, 0.0f, 2.0f}, 5);
    s.farm->Init();

    world.Tick(Actors(), 70);

    const std::vector<AIFarmer*> farmers = s.farm->Farmers();
    // Which of the two farmers gets the only deposit is left open, so the idle one is found by its
    // missing target.
    AIFarmer* idle = farmers[0]->GetTarget() ? farmers[1] : farmers[0];
    EXPECT_EQ(idle->GetTarget(), nullptr);
    EXPECT_TRUE(idle->idleFx->activeSelf());
    // The effect must belong to the idle farmer alone, not to the whole farm.
    EXPECT_FALSE((farmers[0]->GetTarget() ? farmers[0] : farmers[1])->idleFx->activeSelf());
}

// The work timer was kept when a spot was lost, so the next spot was done early.
TEST_F(FarmerTest, ASpotDepletedDuringWorkEndsItWithoutHarvestAndTheNextSpotTakesTheFullTime) {
    MakeFarm(Resource::Type::Pumpkin, Info{1, 20, 3});
    // This deposit has a single hit, so one outside gather is enough to deplete it under the
    // farmer.
    ResourceDeposit* first = world.AddDeposit("First", group, {0.0f, 0.0f, 0.0f}, 1);
    ResourceDeposit* second = world.AddDeposit("Second", group, {0.0f, 0.0f, 3.0f}, 5);
    s.farm->Init();
    AIFarmer* farmer = s.farm->Farmers()[0];
    ASSERT_GT(TickUntilWorking(farmer), 60);
    ASSERT_EQ(farmer->GetTarget(), static_cast<IFarmable*>(first));
    // Half of the work time passes on the first spot. If it carried over, the second spot would be
    // harvested after about 60 ticks instead of 120.
    world.Tick(Actors(), 60);

    // The hit comes from no farmer, so its yield is not credited to the one working there.
    first->FarmerGather(nullptr);
    world.Tick(Actors());
    EXPECT_EQ(farmer->GetTarget(), nullptr);
    EXPECT_FALSE(farmer->IsGatherPlaying());
    ASSERT_GT(TickUntilWorking(farmer), 0);
    ASSERT_EQ(farmer->GetTarget(), static_cast<IFarmable*>(second));
    // The full count starts again at the second spot: the starting tick and these 119 make 120
    // without a hit, and the next tick harvests.
    world.Tick(Actors(), 119);
    EXPECT_EQ(second->HitCount(), 0);
    world.Tick(Actors());

    EXPECT_EQ(second->HitCount(), 1);
    // The one hit is the outside one; the farmer added none of its own before leaving.
    EXPECT_EQ(first->HitCount(), 1);
    world.Tick(Actors(), 20);
    EXPECT_EQ(farmer->GetTotalInStorage(), 1);
}

TEST_F(FarmerTest, AHitThrowingMoreThanTheFarmerCarriesIsUnloadedInFull) {
    // The carry limit is 2 while the single hit below throws 3 units, so the load ends up one
    // above the limit.
    MakeFarm(Resource::Type::Pumpkin, Info{1, 20, 2});
    world.AddDeposit("Rich", group, {0.0f, 0.0f, 0.0f}, 1, 3);
    s.farm->Init();
    AIFarmer* farmer = s.farm->Farmers()[0];
    ASSERT_GT(TickUntilWorking(farmer), 0);
    // 120 ticks bring the harvest, and 20 more let the thrown units reach the farmer.
    world.Tick(Actors(), 120 + 20);
    ASSERT_EQ(farmer->GetTotalInStorage(), 3);
    EXPECT_EQ(farmer->GetStorageHolder()->GetComponentsInChildren<ResourceVisual>().size(), 3u);

    // Covers the walk to the drop-off, the unloading of each unit and some spare time.
    world.Tick(Actors(), 400);

    EXPECT_EQ(s.storage->GetStoredCount(), 3);
    // The live count and the saved amount are kept separately, so both have to reach 3.
    EXPECT_EQ(s.storage->storage, 3);
    EXPECT_EQ(farmer->GetTotalInStorage(), 0);
    EXPECT_FALSE(farmer->IsOffloading());
    EXPECT_TRUE(farmer->GetStorageHolder()->GetComponentsInChildren<ResourceVisual>().empty());
}

TEST_F(FarmerTest, WithTheStorageFullAFarmerWaitsIdleAtTheDropOffAndResumesWhenRoomAppears) {
    // The saved amount is written before the farm is made. With a capacity of 3 the storage is
    // then full from the start.
    SaveController::Base().GetStorageSave(3001).storage = 3;
    MakeFarm(Resource::Type::Pumpkin, Info{1, 3, 1});
    world.AddDeposit("Patch", group, {0.0f, 0.0f, 0.0f}, 5);
    s.farm->Init();
    ASSERT_TRUE(s.storage->IsFull());
    AIFarmer* farmer = s.farm->Farmers()[0];
    ASSERT_GT(TickUntilWorking(farmer), 0);

    world.Tick(Actors(), 400);
    // The unit stays on the farmer while there is no room; it is neither dropped nor forced in.
    EXPECT_EQ(farmer->GetTotalInStorage(), 1);
    EXPECT_TRUE(farmer->idleFx->activeSelf());
    EXPECT_LE(Flat(farmer->transform().position(), s.farm->GetOffloadPos()), 5.0f);
    EXPECT_FALSE(farmer->IsOffloading());

    // Frees one place, leaving 2 stored. The waiting farmer's single unit then fills it back up to
    // 3.
    s.storage->Remove(1);
    world.Tick(Actors(), 30);

    EXPECT_EQ(farmer->GetTotalInStorage(), 0);
    EXPECT_EQ(s.storage->GetStoredCount(), 3);
}

// Two farmers unloading into one storage checked "full" only between units, so the last units
// of both landed past the capacity.
TEST_F(FarmerTest, FarmersUnloadingTogetherNeverFillTheStoragePastItsCapacity) {
    // Two farmers bring 3 units each, 6 in all, to a storage for 4, so both are unloading when the
    // room runs out.
    MakeFarm(Resource::Type::Pumpkin, Info{2, 4, 3});
    world.AddDeposit("Left", group, {-1.0f, 0.0f, 0.0f}, 1, 3);
    world.AddDeposit("Right", group, {1.0f, 0.0f, 0.0f}, 1, 3);
    s.farm->Init();

    // The highest value over the whole run is kept, because an overfill that is corrected later
    // would not show at the end.
    int most = 0;
    for (int tick = 0; tick < 900; ++tick) {
        world.Tick(Actors());
        most = std::max({most, s.storage->GetStoredCount(), s.storage->storage});
    }

    EXPECT_EQ(most, 4);
    EXPECT_EQ(s.storage->storage, 4);
    int carried = 0;
    for (AIFarmer* farmer : s.farm->Farmers()) carried += farmer->GetTotalInStorage();
    // 6 harvested less 4 stored leaves 2 in hand, so the units that did not fit are still carried
    // and none vanished.
    EXPECT_EQ(carried, 2);
}

// An animal farm whose storage holds three slots in a row.
class AnimalFarmerTest : public FarmerTest {
protected:
    // Builds the holder and hands it to the storage before the farm's Init. No animals or spawners
    // are added, so whatever the farmer carries comes from the test itself.
    void SetUp() override {
        MakeFarm<AnimalStorage>(Resource::Type::Chicken, Info{1, 20, 3});
        auto* holder = world.Add<AnimalStorageHolder>("Holder", &s.storage->transform());
        holder->storageGridResolution = {3, 1, 1};
        // Slots are computed from the resolution set just above; 3 by 1 by 1 gives the three slots
        // the tests expect.
        holder->CalculateSlots();
        static_cast<AnimalStorage*>(s.storage)->storageHolder = holder;
        s.farm->Init();
        farmer = s.farm->Farmers()[0];
        // The local variable hides the member of the same name, so the member needs the explicit
        // this.
        this->holder = holder;
    }

    // Makes a chicken that is already picked up, the state it has while a farmer carries it.
    AIAnimal* MakeAnimal() {
        Engine::GameObject* object =
            world.w.world.Instantiate(*world.animals->animalPrefab, {}, Engine::Quaternion::identity());
        auto* animal = object->GetComponent<AIAnimal>();
        animal->Init(AIAnimal::Type::Chicken);
        animal->Pickup();
        return animal;
    }

    AIFarmer* farmer = nullptr;
    AnimalStorageHolder* holder = nullptr;
};

// The routine read the drop-off after the storage had marked the slot taken, so every animal landed
// one slot ahead.
TEST_F(AnimalFarmerTest, UnloadedAnimalsLandInTheirOwnSlotsAndAreStored) {
    std::vector<AIAnimal*> animals = {MakeAnimal(), MakeAnimal()};
    for (AIAnimal* animal : animals) farmer->AddResourceToStorage(1, &animal->transform());

    // Unloading is started directly, so the farmer does not have to walk to the drop-off first.
    farmer->Offload();
    world.Tick(Actors(), 60);

    EXPECT_EQ(s.storage->storage, 2);
    EXPECT_FALSE(farmer->IsOffloading());
    ASSERT_EQ(holder->Slots().size(), 3u);
    // The stack is emptied from the top: the animal added last goes into slot 0 and the first one
    // into slot 1.
    EXPECT_EQ(holder->Slots()[0].storedTr.Get(), &animals[1]->transform());
    EXPECT_EQ(holder->Slots()[1].storedTr.Get(), &animals[0]->transform());
    // Positions are compared exactly with the slot, so an animal that ended in a neighbouring slot
    // fails even if the bookkeeping is right.
    EXPECT_EQ(animals[1]->transform().position(), holder->Slots()[0].position);
    EXPECT_EQ(animals[0]->transform().position(), holder->Slots()[1].position);
    for (AIAnimal* animal : animals) EXPECT_TRUE(animal->IsStored());
}

// With no animal on the holder the routine made a display item of the animal kind and stored it.
TEST_F(AnimalFarmerTest, AUnitWithoutAnAnimalOnTheStackIsSkippedWithAWarning) {
    // Adds a unit to the count without any animal behind it, so the count and the stack disagree
    // on purpose.
    farmer->AddResourceToStorage(1, nullptr);

    farmer->Offload();
    world.Tick(Actors(), 30);

    EXPECT_EQ(s.storage->storage, 0);
    // The unit is taken off the farmer although nothing is stored; otherwise the unloading could
    // never finish.
    EXPECT_EQ(farmer->GetTotalInStorage(), 0);
    EXPECT_FALSE(farmer->IsOffloading());
    const auto& entries = world.w.log->entries;
    // Exactly one warning is expected for the one skipped unit, so a repeat on later ticks would
    // fail.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const Engine::LogEntry& e) {
                                return e.type == Engine::LogType::Warning &&
                                       e.message.find("carries no animal") != std::string::npos;
                            }),
              1);
}

} // namespace
