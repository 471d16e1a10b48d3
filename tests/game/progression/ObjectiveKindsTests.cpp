/*
 * Checks how the different kinds of objective count, describe themselves and complete. Resource,
 * collect and sacrifice objectives work from a counter in the player's save, level objectives
 * compare the player's level at their start, and building objectives follow an upgrade. Resource
 * changes arrive through GameEvents, and an objective that completes or is dropped must give up
 * its handler, or it would add to its successor's counter. Most tests go through the controller;
 * the pointer and building tests create the objective directly and need their world objects
 * initialised before they start it.
 */
#include "game/progression/Objective.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/base/character/BasePlayer.h"
#include "game/base/resources/ResourceDeposit.h"
#include "game/base/storages/ResourceStorage.h"
#include "game/progression/BuildingObjective.h"
#include "game/progression/LevelObjective.h"
#include "game/progression/ResourceObjective.h"
#include "tests/game/progression/ObjectiveTestScene.h"
#include "tests/support/game/BuildingTestScene.h"
#include "tests/support/game/PlayerTestScene.h"

namespace ObjectiveTests {
namespace {

TEST_F(ObjectiveTest, AResourceObjectiveCountsOnlyGainsOfItsTypeOnTopOfTheSavedCounter) {
    Player().currentObjectiveIntValue = 3;
    Objective* objective = StartOnly(Gain("wood", Resource::Type::Wood, 5));
    // The saved counter is the starting point: 3 of 5 gives 0.6 before a gain arrives.
    EXPECT_FLOAT_EQ(objective->GetProgress(), 0.6f);
    EXPECT_EQ(objective->GetProgressString(), "3/5");
    int progressed = 0;
    Objective::onObjectiveProgressed.Add([&] { ++progressed; });

    // A loss, another type and a zero change are all ignored by this kind, with no progress event
    // and the counter still at 3.
    Change(Resource::Type::Wood, -2);
    Change(Resource::Type::Stone, 4);
    Change(Resource::Type::Wood, 0);
    EXPECT_EQ(Player().currentObjectiveIntValue, 3);
    EXPECT_EQ(progressed, 0);
    EXPECT_FALSE(objective->IsCompleted());

    // 3 + 2 reaches the target of 5. Completion drops the handler, so later wood gains cannot
    // raise the counter further.
    Change(Resource::Type::Wood, 2);
    EXPECT_EQ(progressed, 1);
    EXPECT_TRUE(objective->IsCompleted());
    EXPECT_EQ(objective->GetProgressString(), "5/5");
    EXPECT_FALSE(GameEvents::OnResourceAmountChangedBy.HasListeners());
}

TEST_F(ObjectiveTest, AResourceObjectiveAlreadyPastItsTargetCompletesAtItsStart) {
    Player().currentObjectiveIntValue = 7;
    Objective* objective = StartOnly(Gain("wood", Resource::Type::Wood, 5));
    EXPECT_TRUE(objective->IsCompleted());
    // The saved 7 is shown as the target of 5, and progress is capped at 1, not 1.4.
    EXPECT_EQ(objective->GetProgressString(), "5/5");
    EXPECT_FLOAT_EQ(objective->GetProgress(), 1.0f);
    EXPECT_FALSE(GameEvents::OnResourceAmountChangedBy.HasListeners());
}

TEST_F(ObjectiveTest, TheCounterSaturatesInsteadOfOverflowing) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The start is 10 below the limit, so adding 100 would overflow a 32-bit signed integer, which
    // is undefined behaviour in C++. The counter has to stop at the maximum, which here is also
    // the target.
    Player().currentObjectiveIntValue = kMax - 10;
    Objective* objective = StartOnly(Gain("wood", Resource::Type::Wood, kMax));
    Change(Resource::Type::Wood, 100);
    EXPECT_EQ(Player().currentObjectiveIntValue, kMax);
    EXPECT_TRUE(objective->IsCompleted());
}

TEST_F(ObjectiveTest, ACollectObjectiveCountsAChangeOfZeroAndEveryGainOfItsType) {
    Engine::GameObject* farm = w.world.CreateGameObject("Farm", &base->transform());
    farm->AddComponent<Building>()->type = Building::Type::PumpkinFarm;
    Engine::GameObject* pile = w.world.CreateGameObject("Pile", &farm->transform());
    pile->AddComponent<ResourceStorage>()->storageType = Resource::Type::Pumpkin;
    // The storage is found although its object is inactive.
    pile->SetActive(false);
    // Runs once the farm and its storage are in place below the base, so that the objective can
    // find them when it starts.
    base->Init();
    Objective* objective = StartOnly(Collect("pumpkins", Building::Type::PumpkinFarm, Resource::Type::Pumpkin, 4));
    // A collect objective without its storage completes at once, so this also confirms that the
    // storage was found.
    ASSERT_FALSE(objective->IsCompleted());
    int progressed = 0;
    Objective::onObjectiveProgressed.Add([&] { ++progressed; });
    // Unlike a plain resource objective, this kind reports progress on a zero change. The loss and
    // the wood gain are ignored, and the gain of 3 brings the second event and a count of 3 of 4.
    Change(Resource::Type::Pumpkin, 0);
    EXPECT_EQ(progressed, 1);
    Change(Resource::Type::Pumpkin, -1);
    Change(Resource::Type::Wood, 3);
    Change(Resource::Type::Pumpkin, 3);
    EXPECT_EQ(progressed, 2);
    EXPECT_EQ(objective->GetProgressString(), "3/4");
    EXPECT_FLOAT_EQ(objective->GetProgress(), 0.75f);
    ASSERT_TRUE(objective->GetPointable());
    // Repeated calls must return the same target, not a new one for each call.
    EXPECT_EQ(objective->GetPointable().Get(), objective->GetPointable().Get());
    // The camera aims at the storage inside the farm, not at the farm itself.
    EXPECT_EQ(objective->GetCameraRevealObject()->GetTarget(), &pile->transform());
}

struct MultiplierCase {
    const char* name;
    const char* table;
    int amount;
    // The amount expected after scaling and rounding to a multiple of 5.
    int target;
    bool completedAtStart;
};

class ResourceMultiplier : public ObjectiveTest, public ::testing::WithParamInterface<MultiplierCase> {};

// 30 × 1.5 is 45 and stays, 30 × 1.3 is 39 and becomes 40, and 1 × 1 is nearer to 0 than to 5. A
// target of 0 is met by an empty counter, so that objective completes at its start and must report
// a progress of 1 although there is nothing to divide by.
TEST_P(ResourceMultiplier, ScalesTheTargetAndRoundsItToFive) {
    const MultiplierCase& c = GetParam();
    // Set before the start, so that the table is in place when the objective works out its target.
    HalvaneSpace::HalvaneManager::remoteConfig.resource_requirement_multiplier_by_level = c.table;
    auto* objective = static_cast<ResourceObjective*>(StartOnly(Gain("stone", Resource::Type::Stone, c.amount, true)));
    EXPECT_EQ(objective->GetTargetAmount(), c.target);
    EXPECT_EQ(objective->IsCompleted(), c.completedAtStart);
    if (c.completedAtStart) {
        EXPECT_FLOAT_EQ(objective->GetProgress(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ResourceMultiplier,
                         ::testing::Values(MultiplierCase{"HalfAgainAsMuch", "[1.5]", 30, 45, false},
                                           MultiplierCase{"ThirtyNineRoundsUp", "[1.3]", 30, 40, false},
                                           MultiplierCase{"SmallAmountRoundsToZero", "[1]", 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DescriptionCase {
    const char* name;
    std::shared_ptr<const ObjectiveData> entry;
    const char* description;
};

class Descriptions : public ObjectiveTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(Descriptions, ReadInCapitalsUnlessOverridden) {
    UseList({GetParam().entry});
    ASSERT_TRUE(controller->FindNextObjective());
    // Prepared but not started: the text has to be available without the world objects a start
    // would look for.
    controller->GetCurrentObjective()->PrepareObjective();
    EXPECT_EQ(controller->GetCurrentObjective()->GetDescription(), GetParam().description);

    // The builders create the entry as a mutable object and only hand it out as const, so casting
    // that away is legal. The override is read when the description is requested, which is why
    // changing it now takes effect on an objective already prepared.
    auto overridden = std::const_pointer_cast<ObjectiveData>(GetParam().entry);
    const std::string authored = overridden->descriptionOverride;
    overridden->descriptionOverride = "Chop Some Trees";
    EXPECT_EQ(controller->GetCurrentObjective()->GetDescription(), "Chop Some Trees");
    // The entry is shared with the test parameter and outlives this test body, so its own text is
    // put back.
    overridden->descriptionOverride = authored;
}

// A building target of level 1 reads as BUILD and a higher one as UPGRADE. The sacrifice text has
// two blanks, and the comparison is exact.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Descriptions,
    ::testing::Values(DescriptionCase{"Resource", Gain("g", Resource::Type::Gold, 5), "GET GOLD"},
                      DescriptionCase{"SacrificeWithTwoBlanks",
                                      Sacrifice("s", Building::Type::CthulhuAltar, Resource::Type::Pig, 2),
                                      "SACRIFICE  PIG"},
                      DescriptionCase{"Collect", Collect("c", Building::Type::MushroomFarm, Resource::Type::Mushroom, 2),
                                      "COLLECT MUSHROOM"},
                      DescriptionCase{"Level", Reach("l", 3), "WIN BATTLES TO LEVEL UP"},
                      DescriptionCase{"BuildAtLevelOne", Build("b", Building::Type::PumpkinField, 1),
                                      "BUILD PUMPKIN FIELD"},
                      DescriptionCase{"UpgradeAbove", Build("u", Building::Type::PumpkinField, 2),
                                      "UPGRADE PUMPKIN FIELD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectiveTest, ASacrificeObjectivesProgressMayPassOneWhileItsTextStaysAtTheTarget) {
    Player().currentObjectiveIntValue = 7;
    Objective* objective = StartOnly(Sacrifice("s", Building::Type::CthulhuAltar, Resource::Type::Mushroom, 5));
    // 7 / 5 gives 1.4 without a cap, while the text limits the count to the target.
    EXPECT_FLOAT_EQ(objective->GetProgress(), 1.4f);
    EXPECT_EQ(objective->GetProgressString(), "5/5");
}

TEST_F(ObjectiveTest, ALevelObjectiveChecksOnlyAtItsStart) {
    Player().level = 2;
    Objective* reached = StartOnly(Reach("two", 2));
    EXPECT_TRUE(reached->IsCompleted());
    EXPECT_EQ(reached->GetProgressString(), "1/1");

    Player().level = 1;
    auto* running = static_cast<LevelObjective*>(StartOnly(Reach("two", 2)));
    EXPECT_EQ(running->GetTargetLevel(), 2);
    // Reaching the level after the start changes nothing, even over several frames. The level is
    // compared when the objective starts, so a new start is needed to notice it.
    Player().level = 2;
    w.Step(3);
    EXPECT_FALSE(running->IsCompleted());
    EXPECT_FLOAT_EQ(running->GetProgress(), 0.0f);
}

// Without a storage, an altar or a building the objective completes at once and must leave no
// handler behind: a stale one would add to the counter of the objective after it.
TEST_F(ObjectiveTest, AnObjectiveWithoutItsWorldObjectCompletesAtOnceAndLeavesNothingSubscribed) {
    // The first entry collects wood, as the last one does. A handler left over from it would count
    // the same gain again and make 6 out of 3.
    UseList({Collect("bones", Building::Type::Cauldron, Resource::Type::Wood, 3),
             Build("field", Building::Type::PumpkinField, 1),
             Sacrifice("offer", Building::Type::CthulhuAltar, Resource::Type::Pig, 3),
             Gain("wood", Resource::Type::Wood, 10)});
    for (const char* id : {"bones", "field", "offer"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(controller->TryStartNextObjective());
        Objective* objective = controller->GetCurrentObjective();
        EXPECT_EQ(objective->data->objectiveId, id);
        EXPECT_TRUE(objective->IsCompleted());
        EXPECT_FALSE(GameEvents::OnResourceAmountChangedBy.HasListeners());
        // Claiming stores the id, so the next pass of the loop moves on to the following entry.
        objective->ClaimObjective();
    }
    ASSERT_TRUE(controller->TryStartNextObjective());
    Change(Resource::Type::Wood, 3);
    EXPECT_EQ(Player().currentObjectiveIntValue, 3);
    EXPECT_EQ(GameEvents::OnResourceAmountChangedBy.Count(), 1u);
}

// A raise already under way holds a copy of the handlers; the objective it drops must not be called.
TEST_F(ObjectiveTest, AnObjectiveDroppedDuringARaiseIsNotCalledByIt) {
    UseList({Gain("first", Resource::Type::Wood, 10), Gain("second", Resource::Type::Stone, 10)});
    // Added before the objective subscribes, so it runs first and replaces the objective while the
    // raise is still going on.
    GameEvents::OnResourceAmountChangedBy.Add([this](Resource::Type, int) {
        Objective* current = controller->GetCurrentObjective();
        // Acts on the first objective alone, so the second one is not claimed as well.
        if (!current || current->data->objectiveId != "first") return;
        current->ClaimObjective();
        controller->TryStartNextObjective();
    });
    ASSERT_TRUE(controller->TryStartNextObjective());
    Change(Resource::Type::Wood, 3);
    EXPECT_EQ(controller->GetCurrentObjective()->data->objectiveId, "second");
    // If the dropped objective were still called, its 3 wood would land in the counter that now
    // belongs to the second one.
    EXPECT_EQ(Player().currentObjectiveIntValue, 0);
}

// The player between two trees: every change event aims the pointer at the nearer one.
class ResourcePointer : public ::testing::Test {
protected:
    void SetUp() override {
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
        ObjectiveController::ResetForTests();
        scene.w.world.templates().Add("character", PlayerTests::CharacterTemplate());
        Engine::GameObject* root = scene.w.world.CreateGameObject("Base");
        base = root->AddComponent<BaseManager>();
        The::BaseManager = base;
        pointers = scene.w.world.CreateGameObject("Pointers")->AddComponent<UIPointerManager>();
        The::UIPointerManager = pointers;
        Engine::GameObject* playerObject = scene.w.world.CreateGameObject("Player");
        auto* player = playerObject->AddComponent<BasePlayer>();
        The::Player = player;
        player->SetCharacter(scene.w.world.templates().Get("character"));
        character = player->GetCharacterTransform();
        // Both trees share this record. Its loot type is what makes them candidates for a wood
        // objective.
        wood = std::make_shared<GatherableData>();
        wood->lootType = Resource::Type::Wood;
        west = AddTree("West", {-10.0f, 0.0f, 0.0f});
        east = AddTree("East", {10.0f, 0.0f, 0.0f});
        // Comes after both trees are placed below the base, so that they exist when it is
        // initialised.
        base->Init();
    }
    void TearDown() override {
        The::ResetForTests();
        ObjectiveController::ResetForTests();
        GameEvents::ResetForTests();
        SaveController::ResetForTests();
    }
    Engine::Transform* AddTree(const std::string& name, Engine::Vector3 at) {
        Engine::GameObject* tree = scene.w.world.CreateGameObject(name, &base->transform());
        tree->transform().SetPosition(at);
        tree->AddComponent<ResourceDeposit>()->data = wood;
        return &tree->transform();
    }
    // Where the last pointer switched on aims.
    Engine::Vector3 PointedAt() const {
        // The recorded switches are searched from the newest back, passing over those that turned
        // a pointer off. With none switched on the result is the origin, which matches neither
        // tree.
        for (auto it = pointers->toggled.rbegin(); it != pointers->toggled.rend(); ++it)
            if (it->value) return it->position;
        return {};
    }

    PlayerTests::PlayerWorld scene{0.02f};
    BaseManager* base = nullptr;
    UIPointerManager* pointers = nullptr;
    Engine::Transform* character = nullptr;
    std::shared_ptr<GatherableData> wood;
    Engine::Transform* west = nullptr;
    Engine::Transform* east = nullptr;
};

TEST_F(ResourcePointer, EveryChangeMovesThePointerToTheDepositNearestThePlayer) {
    ASSERT_NE(character, nullptr);
    ResourceObjective objective(Gain("wood", Resource::Type::Wood, 50));
    objective.StartObjective();
    // Pairs of the player's x position and the amount raised. At -2 the west tree is 8 away and
    // the east tree 12; at 3 the distances are 13 and 7; at -1 they are 9 and 11.
    const std::vector<std::pair<float, int>> changes = {{-2.0f, -2}, {3.0f, 4}, {-1.0f, 0}};
    const std::vector<Resource::Type> types = {Resource::Type::Wood, Resource::Type::Stone, Resource::Type::Wood};
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        character->SetPosition({changes[i].first, 0.0f, 0.0f});
        const size_t before = pointers->toggled.size();
        GameEvents::OnResourceAmountChangedBy.Invoke(types[i], changes[i].second);
        // A new switch must follow this very change, or the check below could pass on an older
        // one.
        ASSERT_GT(pointers->toggled.size(), before);
        const Engine::Transform* nearer = changes[i].first < 0.0f ? west : east;
        EXPECT_EQ(PointedAt(), nearer->position());
    }
    // The loss, the stone and the zero change moved the pointer, but none of them counts as a wood
    // gain.
    EXPECT_EQ(SaveController::Player().currentObjectiveIntValue, 0);
    // The pointer of the target it left was released first.
    EXPECT_FALSE(pointers->toggled[pointers->toggled.size() - 2].value);
}

} // namespace
} // namespace ObjectiveTests

namespace BuildingTests {
namespace {

// The first level costs 10 wood and the second 20.
std::shared_ptr<const BuildingUpgradeData> TwoLevels() {
    return UpgradeData({{{{Resource::Type::Wood, 10}}, {}}, {{{Resource::Type::Wood, 20}}, {}}});
}

std::shared_ptr<const ObjectiveData> Field(int32_t level) {
    auto entry = std::make_shared<BuildingObjectiveData>();
    entry->objectiveId = "field";
    entry->buildingType = Building::Type::PumpkinField;
    entry->buildingLevel = level;
    return entry;
}

TEST(BuildingObjectiveTest, ABuildingAlreadyAtTheLevelCompletesTheObjectiveAtOnce) {
    BaseWorld base;
    // Written before the building is added and initialised, so that it comes up at level 1 and
    // already meets the target when the objective starts.
    SaveController::Base().GetBuildingSave(1).lvl = 1;
    base.AddBuilding("Field", Building::Type::PumpkinField, 1, TwoLevels());
    base.manager->Init();
    BuildingObjective objective(Field(1));
    objective.StartObjective();
    EXPECT_TRUE(objective.IsCompleted());
    EXPECT_EQ(objective.GetProgressString(), "1/1");
    EXPECT_FLOAT_EQ(objective.GetProgress(), 1.0f);
}

TEST(BuildingObjectiveTest, PayingRaisesProgressWithEachTakeAndTheLevelUpCompletesIt) {
    BaseWorld base;
    // More than the 10 wood the first level costs, so payment cannot stall for lack of wood.
    SaveController::Inventory().wood = 100;
    Building* field = base.AddBuilding("Field", Building::Type::PumpkinField, 1, TwoLevels());
    base.manager->Init();
    BuildingObjective objective(Field(1));
    objective.StartObjective();
    ASSERT_FALSE(objective.IsCompleted());
    ASSERT_EQ(objective.GetBuildingUpgrade(), field->GetBuildingComponent<BuildingUpgrade>());
    EXPECT_EQ(objective.GetProgressString(), "0/1");

    std::vector<float> progress;
    std::vector<float> upgradeProgress;
    int takes = 0;
    // A payment shows up as a negative change, so counting those gives the number of progress
    // events to expect.
    GameEvents::OnResourceAmountChangedBy.Add([&](Resource::Type, int amount) {
        if (amount < 0) ++takes;
    });
    // Both values are sampled inside the same event, so they can be compared exactly: the
    // objective must pass on the upgrade's own progress.
    Objective::onObjectiveProgressed.Add([&] {
        progress.push_back(objective.GetProgress());
        upgradeProgress.push_back(objective.GetBuildingUpgrade()->GetUpgradeProgress());
    });
    base.Enter(field);
    // The limit of 400 ends the loop if the level is not reached, and the assertion after it then
    // reports the failure.
    for (int i = 0; i < 400 && field->GetLevel() < 1; ++i) base.StepStays(1);
    ASSERT_EQ(field->GetLevel(), 1);
    EXPECT_EQ(static_cast<int>(progress.size()), takes);
    EXPECT_EQ(progress, upgradeProgress);
    EXPECT_GT(progress.back(), progress.front());
    EXPECT_TRUE(objective.IsCompleted());
    EXPECT_EQ(objective.GetProgressString(), "1/1");
    // There is no fixture here to clean up, so the test resets the static objective state itself.
    ObjectiveController::ResetForTests();
}

} // namespace
} // namespace BuildingTests
