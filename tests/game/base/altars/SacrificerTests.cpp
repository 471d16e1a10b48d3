/*
 * Drives an altar through its two halves and checks the counts at exact steps. In the take tests
 * TickDriver calls DoAction on physics steps, and units move from the player to a pile at a pace
 * set by a timer and a growing speed-up. The ritual tests start from piles with landed units and
 * step frames until the altar consumes the minimum and pays the reward pile. Several checks depend
 * on the gap between GetStoredCount(), which includes promised units, and storage, which for
 * resource piles holds the landed ones.
 */
#include "game/base/altars/Sacrificer.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/foundation/data/ObjectiveData.h"
#include "game/progression/Objective.h"
#include "game/progression/ObjectiveController.h"
#include "game/ui/UIPointerManager.h"
#include "tests/game/base/altars/AltarTestScene.h"

namespace AltarTests {
namespace {

// Runs the altar's take tick once per physics step, the way the building's area does.
class TickDriver : public Engine::Component {
public:
    Engine::Ref<Sacrificer> altar;
    bool inside = false;
    int step = 0;
    std::vector<bool> results;
    // The step number is raised before DoAction, so a callback fired from inside a take reads the
    // number of the current step, and results[step - 1] is that step's answer. Steps spent outside
    // are not counted.
    void FixedUpdate() override {
        if (!inside || !altar) return;
        ++step;
        results.push_back(altar->DoAction());
    }
};

// Steps frames until `done` holds or `limit` frames passed; returns the frame (from 1) it held on.
template <class F> int StepUntil(StorageWorld& world, F done, int limit = 2000) {
    // The frame is stepped before the condition is tested, so a condition that already holds still
    // costs one frame and gives 1. Reaching the limit gives -1, which is why callers check that
    // the result is above 0.
    for (int frame = 1; frame <= limit; ++frame) {
        world.w.Step(1);
        if (done()) return frame;
    }
    return -1;
}

class SacrificerTakeTest : public ::testing::Test {
protected:
    // At 0.02 s a frame, one frame brings one FixedUpdate, so frame counts and the driver's step
    // numbers can be used alike.
    SacrificerTakeTest() : world(0.02f) {}
    AltarWorld world;
};

TEST_F(SacrificerTakeTest, TicksSpeedUpAndClaimTheStepsBetweenTakes) {
    Sacrificer* altar = world.AddAltar(Building::Type::Cauldron, {{Resource::Type::Mushroom}});
    world.base->Init();
    SaveController::Inventory().AddResource(Resource::Type::Mushroom, 15);
    std::vector<int> sacrificedOn;
    auto* driver = world.Add<TickDriver>("Driver");
    altar->onResourceSacrificed.Add([&](Resource::Type type) {
        EXPECT_EQ(type, Resource::Type::Mushroom);
        sacrificedOn.push_back(driver->step);
    });
    driver->altar = altar;
    driver->inside = true;
    while (driver->step < 32) world.w.Step(1);

    // Takes come four steps apart up to step 17 and three apart from there on, because the
    // speed-up grows with the ticks and shortens the wait. That makes ten takes in 32 steps, which
    // leaves 5 of the 15 mushrooms.
    EXPECT_EQ(sacrificedOn, (std::vector<int>{1, 5, 9, 13, 17, 20, 23, 26, 29, 32}));
    // The waiting steps answer true as well, so a true result does not mean that a unit was taken.
    for (int step = 1; step <= 32; ++step) EXPECT_TRUE(driver->results[step - 1]) << "step " << step;
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Resource::Type::Mushroom), 5);
    EXPECT_EQ(world.PileStorage(*altar, 0).GetStoredCount(), 10) << "taken units are promised to the pile";
}

TEST_F(SacrificerTakeTest, HoldingNothingATickGrowsTheSpeedUpRaisesNothingAndFails) {
    Sacrificer* altar = world.AddAltar(Building::Type::Cauldron, {{Resource::Type::Mushroom}});
    world.base->Init();
    int raised = 0;
    altar->onResourceSacrificed.Add([&](Resource::Type) { ++raised; });
    auto* driver = world.Add<TickDriver>("Driver");
    driver->altar = altar;
    driver->inside = true;
    world.w.Step(5);
    // Steps 1 and 5 are ticks that find nothing to take and answer false; steps 2 to 4 only wait.
    // Each of the two empty ticks multiplies the speed-up by 1.05, which gives 1.1025.
    EXPECT_EQ(driver->results, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(altar->TakeSpeedup(), 1.05f * 1.05f);

    // Leaving resets the speed-up but not the timer: the step after returning still waits.
    driver->inside = false;
    altar->OnInteractionAreaExited();
    EXPECT_EQ(altar->TakeSpeedup(), 1.0f);
    SaveController::Inventory().AddResource(Resource::Type::Mushroom, 3);
    driver->inside = true;
    world.w.Step(1);
    EXPECT_EQ(raised, 0);
    // This true is the answer of a waiting step; had the timer been reset, a mushroom would have
    // been taken here.
    EXPECT_TRUE(driver->results.back());
}

TEST_F(SacrificerTakeTest, AnAnimalPileTakesOnlyItsOwnKindFromTheTopOfTheStack) {
    Sacrificer* altar = world.AddAltar(Building::Type::Cauldron,
                                       {{Resource::Type::Sheep, {Resource::Type::Bone, 5}, 0, 1},
                                        {Resource::Type::Chicken, {Resource::Type::Bone, 5}, 0, 1}});
    world.base->Init();
    Picker* picker = world.UsePlayerWithPicker();
    StorageTests::TestAnimal* sheep = world.AddAnimal(3);
    StorageTests::TestAnimal* chicken = world.AddAnimal(1);
    // Pickup order decides the stack: the sheep goes in first, so the chicken lies on top and is
    // the only one within reach of a pile on this step.
    picker->Pickup(sheep);
    picker->Pickup(chicken);
    auto* driver = world.Add<TickDriver>("Driver");
    driver->altar = altar;
    driver->inside = true;
    world.w.Step(1);

    EXPECT_EQ(world.PileStorage(*altar, 0).storage, 0) << "the sheep is not on top";
    EXPECT_EQ(world.PileStorage(*altar, 1).storage, 1);
    ASSERT_EQ(picker->Carrying().size(), 1u);
    // The pile counts the chicken in the very step of the take, but the animal needs time to reach
    // the holder, so its parent is checked a second later.
    world.w.StepSeconds(1.0f);
    EXPECT_EQ(chicken->stored, 1) << "a pile with a holder keeps the animal";
    EXPECT_EQ(chicken->transform().parent(),
              &static_cast<AnimalStorage&>(world.PileStorage(*altar, 1)).storageHolder->transform());
}

TEST_F(SacrificerTakeTest, TheSacrificeObjectiveCountsEveryUnitAPileTakes) {
    Sacrificer* altar = world.AddAltar<Sacrificer, Cauldron>(Building::Type::Cauldron, {{Resource::Type::Mushroom}});
    world.base->Init();
    The::UIPointerManager = world.Add<UIPointerManager>("Pointers");
    auto* controller = world.Add<ObjectiveController>("Objectives");
    The::ObjectiveController = controller;
    auto entry = std::make_shared<SacrificeObjectiveData>();
    entry->objectiveId = "sacrifice_mushroom_1";
    entry->sacrificerBuilding = Building::Type::Cauldron;
    entry->resource = {Resource::Type::Mushroom, 3};
    auto list = std::make_shared<ObjectiveListData>();
    list->objectives = {entry};
    controller->objectiveList = list;
    // The list has to be in place before this call, which turns its first entry into the current
    // objective.
    ASSERT_TRUE(controller->TryStartNextObjective());
    Objective* objective = controller->GetCurrentObjective();
    ASSERT_FALSE(objective->IsCompleted()) << "the cauldron's active pile takes mushrooms";

    SaveController::Inventory().AddResource(Resource::Type::Mushroom, 2);
    auto* driver = world.Add<TickDriver>("Driver");
    driver->altar = altar;
    driver->inside = true;
    // Ten steps cover the ticks on steps 1 and 5, which take one mushroom each and leave the
    // objective one short.
    world.w.Step(10);
    EXPECT_EQ(objective->GetProgressString(), "2/3");
    SaveController::Inventory().AddResource(Resource::Type::Mushroom, 1);
    world.w.Step(10);
    EXPECT_TRUE(objective->IsCompleted());
}

class SacrificerRitualTest : public ::testing::Test {
protected:
    AltarWorld world;
};

TEST_F(SacrificerRitualTest, FiveLandedUnitsStartTheTimerAndTheRitualPaysIntoABlockedRewardPile) {
    Sacrificer* altar = world.AddAltar(Building::Type::CthulhuAltar, {{Resource::Type::Mushroom, {Resource::Type::Bone, 3}, 5}});
    world.base->Init();
    Storage& pile = world.PileStorage(*altar, 0);
    int starts = 0;
    // Only changes to true are counted, so the end of the progress does not disturb the check for
    // a single start.
    altar->onProgressStateChanged.Add([&](bool value) { starts += value ? 1 : 0; });

    const int ritual = StepUntil(world, [&] { return pile.storage == 0; });
    // At 1/60 s a frame, frame 301 lies just past five seconds.
    EXPECT_EQ(ritual, 301);
    EXPECT_EQ(starts, 1);
    // The bones are promised to the reward pile at once, so this count is 3 already, while storage
    // reaches 3 only when they have landed.
    EXPECT_EQ(world.reward->GetStoredCount(), 3);
    EXPECT_TRUE(world.reward->IsCollectBlocked());

    // Standing in the reward pile takes nothing until the finalize delay has ended.
    world.reward->OnTriggerEnter(*world.collector);
    const int landed = StepUntil(world, [&] { return world.reward->storage == 3; });
    ASSERT_GT(landed, 0);
    const int freed = StepUntil(world, [&] { return !world.reward->IsCollectBlocked(); });
    ASSERT_GT(freed, 0);
    // The collector has stood in the pile since before the bones landed, so a full 3 at the moment
    // of release shows that the block held. Only afterwards does the pile drain to 0.
    EXPECT_EQ(world.reward->storage, 3);
    EXPECT_GT(StepUntil(world, [&] { return world.reward->storage == 0; }), 0);
}

TEST_F(SacrificerRitualTest, OneRitualConsumesFromEveryPileThatHoldsEnough) {
    Sacrificer* altar = world.AddAltar(Building::Type::CthulhuAltar,
                                       {{Resource::Type::Mushroom, {Resource::Type::Bone, 3}, 5},
                                        {Resource::Type::Pumpkin, {Resource::Type::Bone, 3}, 12}});
    world.base->Init();
    Storage& second = world.PileStorage(*altar, 1);
    ASSERT_EQ(StepUntil(world, [&] { return world.PileStorage(*altar, 0).storage == 0; }), 301);
    // The same ritual takes the minimum of 5 from each pile, so 12 - 5 = 7 remain here, and each
    // pile pays its own 3 bones.
    EXPECT_EQ(second.storage, 7);
    EXPECT_EQ(world.reward->GetStoredCount(), 6);
    // The second pile still holds enough: once the altar is free again the timer runs anew.
    EXPECT_GT(StepUntil(world, [&] { return altar->SequenceTimer() > 0.0f; }), 0);
    EXPECT_TRUE(altar->InProgress());
}

TEST_F(SacrificerRitualTest, WithAllPilesRequiredOnePileShortStopsProgress) {
    Sacrificer* altar = world.AddAltar(Building::Type::CthulhuAltar,
                                       {{Resource::Type::Mushroom, {Resource::Type::Bone, 3}, 5},
                                        {Resource::Type::Pumpkin, {Resource::Type::Bone, 3}, 4}});
    altar->requireAllPilesForSacrifice = true;
    world.base->Init();
    // 400 frames go well past the 301 that a ritual needs with enough units, so untouched piles
    // mean that none was played.
    world.w.Step(400);
    EXPECT_FALSE(altar->InProgress());
    EXPECT_EQ(world.PileStorage(*altar, 0).storage, 5);
    EXPECT_EQ(world.PileStorage(*altar, 1).storage, 4);
}

TEST_F(SacrificerRitualTest, UnitsStillFlyingInDoNotCountTowardTheMinimum) {
    Sacrificer* altar = world.AddAltar(Building::Type::CthulhuAltar, {{Resource::Type::Mushroom, {Resource::Type::Bone, 3}, 3}});
    world.base->Init();
    auto& pile = static_cast<ResourceStorage&>(world.PileStorage(*altar, 0));
    // Three landed units and two promised ones add up to the minimum of 5, yet the altar stays
    // idle until Add(2) makes the landed count itself 5.
    pile.AddToIncoming(2);
    world.w.Step(400);
    EXPECT_FALSE(altar->InProgress());
    EXPECT_EQ(world.reward->GetStoredCount(), 0);

    pile.Add(2);
    EXPECT_GT(StepUntil(world, [&] { return pile.storage == 0; }), 0);
    EXPECT_EQ(world.reward->GetStoredCount(), 3);
}

TEST_F(SacrificerRitualTest, OnlyACauldronStartsASecondRitualWhileOneIsPlaying) {
    for (bool cauldron : {true, false}) {
        SCOPED_TRACE(cauldron ? "cauldron" : "altar");
        AltarWorld local;
        const std::vector<PileSetup> piles = {{Resource::Type::Mushroom, {Resource::Type::Bone, 1}, 20}};
        Sacrificer* altar = cauldron ? local.AddAltar<Sacrificer, Cauldron>(Building::Type::Cauldron, piles)
                                     : local.AddAltar(Building::Type::CthulhuAltar, piles);
        // With one second between rituals, 3.5 s has room for three on the cauldron: 20 - 3 * 5 =
        // 5. The other altar is held by its 5 s finalize delay after the first one: 20 - 5 = 15.
        altar->sacrificeSequenceInterval = 1.0f;
        altar->sacrificeSequenceFinalizeDelay = 5.0f;
        local.base->Init();
        // Rituals start every second on a cauldron; elsewhere the first still plays its finalize delay.
        local.w.StepSeconds(3.5f);
        EXPECT_TRUE(altar->SequencePlaying());
        EXPECT_EQ(local.PileStorage(*altar, 0).storage, cauldron ? 5 : 15);
    }
}

struct MultiplierCase {
    const char* name;
    Building::Type type;
    int32_t cauldronKey;
    int32_t cthulhuKey;
    int32_t expected;
};

class RewardMultiplier : public ::testing::TestWithParam<MultiplierCase> {};

TEST_P(RewardMultiplier, ComesFromTheKeyOfTheBuildingKind) {
    const MultiplierCase& c = GetParam();
    AltarWorld world;
    // Both keys are written in each case, so the one that does not belong to the building shows
    // that it is ignored. A Volcano with keys 2 and 3 still pays 3 * 1 bones.
    HalvaneSpace::HalvaneManager::remoteConfig.cauldron_bones_multiplier = c.cauldronKey;
    HalvaneSpace::HalvaneManager::remoteConfig.cthulhu_gold_multiplier = c.cthulhuKey;
    Sacrificer* altar = world.AddAltar(c.type, {{Resource::Type::Mushroom, {Resource::Type::Bone, 3}, 5}});
    world.base->Init();
    EXPECT_EQ(altar->RewardMultiplier(), c.expected);
    ASSERT_GT(StepUntil(world, [&] { return world.PileStorage(*altar, 0).storage == 0; }), 0);
    EXPECT_EQ(world.reward->GetStoredCount(), 3 * c.expected);
}

const MultiplierCase kMultiplierCases[] = {
    {"CauldronDoubled", Building::Type::Cauldron, 2, 1, 2},
    {"CthulhuKeepsItsOwnKey", Building::Type::CthulhuAltar, 2, 1, 1},
    {"CthulhuTripled", Building::Type::CthulhuAltar, 1, 3, 3},
    {"OtherKindsUseOne", Building::Type::Volcano, 2, 3, 1},
};
// GoogleTest builds the test names from these strings, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, RewardMultiplier, ::testing::ValuesIn(kMultiplierCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace AltarTests
