/*
 * Puts resource storages into a small test world and checks what they hold, what they pay to a
 * collector and what they show while doing so. Units enter through Add, or are promised first
 * through AddToIncoming, and a visit begins when a test calls OnTriggerEnter by hand with a
 * collider. Collection then advances with the frames stepped through world.w, so expectations are
 * often frame numbers. Results are read from the storage itself, from the inventory in
 * SaveController and from the last text WorldText spawned.
 */
#include "game/base/storages/ResourceStorage.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/base/buildings/Building.h"
#include "game/base/storages/ResourceStorageEffects.h"
#include "game/base/storages/ResourceStorageHolder.h"
#include "game/foundation/save/JsonRecord.h"
#include "tests/support/game/StorageTestScene.h"

namespace StorageTests {
namespace {

class ResourceStorageTest : public ::testing::Test {
protected:
    // The fields are set before Init. The default capacity of 20 is above what the tests here add,
    // so the capacity plays a part only where a test passes its own. The index is the key of the
    // storage's record in the save.
    ResourceStorage* AddStorage(Resource::Type type, int32_t index, int32_t capacity = 20) {
        auto* storage = world.Add<ResourceStorage>("Storage");
        storage->storageType = type;
        storage->elementIndex = index;
        storage->capacity = capacity;
        storage->Init();
        return storage;
    }

    // Steps `frames` frames and returns the frames (counted from 1) on which a unit left.
    std::vector<int> StepCounting(ResourceStorage& storage, int frames) {
        std::vector<int> collected;
        for (int frame = 1; frame <= frames; ++frame) {
            const int32_t before = storage.storage;
            world.w.Step(1);
            for (int32_t n = storage.storage; n < before; ++n) collected.push_back(frame);
        }
        return collected;
    }

    StorageWorld world;
};

// Five landed units and two promised ones make 7, exactly the capacity, so the storage counts as
// full before the last two have arrived.
TEST_F(ResourceStorageTest, UnitsInFlightCountForTheStoredCountTheCapacityAndTheSave) {
    ResourceStorage* storage = AddStorage(Resource::Type::Bone, 1003, 7);
    storage->Add(5);
    storage->AddToIncoming(2);
    EXPECT_EQ(storage->GetStoredCount(), 7);
    EXPECT_TRUE(storage->IsFull());
    EXPECT_FALSE(storage->CanAddToStorage());
    // The record holds 5 + 2 = 7, so units that are on their way when the game is saved are kept.
    storage->SaveObject();
    EXPECT_EQ(JsonRecord::ToJson(SaveController::Base().storageMap.at(1003)).dump(),
              R"({"index":1003,"storage":7})");
    // Landing clears the promise without counting twice.
    storage->Add(2);
    // The split is now 7 landed and 0 promised instead of 5 and 2, so the sum must not move.
    EXPECT_EQ(storage->GetStoredCount(), 7);
    EXPECT_EQ(storage->Incoming(), 0);
}

TEST_F(ResourceStorageTest, OneStayCollectsFasterEachUnitAndShowsOneDisplayAfterTheLast) {
    ResourceStorage* storage = AddStorage(Resource::Type::Bone, 5);
    storage->Add(10);
    storage->OnTriggerEnter(*world.collector);

    int shownAt = 0;
    std::vector<int> collected;
    for (int frame = 1; frame <= 60; ++frame) {
        const int32_t before = storage->storage;
        world.w.Step(1);
        // Adds one entry for each unit that left in this frame. Two units leaving together would
        // list the frame twice, so the length of the list is the number of units collected.
        for (int32_t n = storage->storage; n < before; ++n) collected.push_back(frame);
        // Keeps the first frame in which a display exists. Zero can mean "none yet" because the
        // frames count from 1.
        if (shownAt == 0 && WorldText::Spawned().count > 0) shownAt = frame;
    }
    // The first five units leave two frames apart, up to frame 11, and the other five in
    // consecutive frames up to 16. A change to the speed-up moves these numbers.
    EXPECT_EQ(collected, (std::vector<int>{3, 5, 7, 9, 11, 12, 13, 14, 15, 16}));
    // The display comes 12 frames after the last unit, in frame 28. The 60 stepped frames leave
    // room for a second one, which the count of 1 below rules out.
    EXPECT_EQ(shownAt, 16 + 12);
    EXPECT_EQ(WorldText::Spawned().count, 1);
    // The number is the sum of the whole stay, not the last unit's +1. The {0} is expected to
    // remain in the text as it stands.
    EXPECT_EQ(WorldText::Spawned().text, "+10{0}");
    EXPECT_EQ(WorldText::Spawned().fontSize, 5.0f);
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Resource::Type::Bone), 10);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct FontCase {
    const char* name;
    Resource::Type type;
    float fontSize;
};

class CollectedDisplay : public ResourceStorageTest, public ::testing::WithParamInterface<FontCase> {};

// A single unit is enough to bring up a display. By the timing of the ten-unit test it leaves in
// frame 3 and the text follows 12 frames later, so 30 frames cover both.
TEST_P(CollectedDisplay, UsesTheLargerSizeForGoldOnly) {
    ResourceStorage* storage = AddStorage(GetParam().type, 5);
    storage->Add(1);
    storage->OnTriggerEnter(*world.collector);
    world.w.Step(30);
    // Ends the test here if no display came, since the text and size below would then say nothing
    // about this storage.
    ASSERT_EQ(WorldText::Spawned().count, 1);
    EXPECT_EQ(WorldText::Spawned().text, "+1{0}");
    EXPECT_EQ(WorldText::Spawned().fontSize, GetParam().fontSize);
}

const FontCase kFontCases[] = {{"Gold", Resource::Type::Gold, 8.0f},
                               {"Bone", Resource::Type::Bone, 5.0f},
                               {"Mushroom", Resource::Type::Mushroom, 5.0f}};
INSTANTIATE_TEST_SUITE_P(Types, CollectedDisplay, ::testing::ValuesIn(kFontCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The collector enters while the storage has two promised units and none landed, and stays inside
// for the whole test.
TEST_F(ResourceStorageTest, UnitsStillInFlightAreNeverPaidOutAndLandedOnesArePaidOnce) {
    ResourceStorage* storage = AddStorage(Resource::Type::Bone, 5);
    storage->AddToIncoming(2);
    storage->OnTriggerEnter(*world.collector);
    world.w.Step(60);
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Resource::Type::Bone), 0);
    EXPECT_EQ(storage->GetStoredCount(), 2);

    // The units land during the same stay. No second OnTriggerEnter is needed for them to be
    // collected.
    storage->Add(2);
    world.w.Step(120);
    // Two and not four: a unit that was promised and then landed is one unit.
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Resource::Type::Bone), 2);
    EXPECT_EQ(storage->GetStoredCount(), 0);
}

TEST_F(ResourceStorageTest, LeavingOrFindingItEmptyResetsTheSpeedUp) {
    ResourceStorage* storage = AddStorage(Resource::Type::Bone, 5);
    storage->Add(3);
    storage->OnTriggerEnter(*world.collector);
    // Five frames are enough for the speed-up to have risen while the storage still holds
    // something, so the reset below comes from leaving and not from running dry.
    world.w.Step(5);
    EXPECT_GT(storage->CollectSpeedup(), 1.0f);
    storage->OnTriggerExit(*world.collector);
    EXPECT_EQ(storage->CollectSpeedup(), 1.0f);
    EXPECT_EQ(storage->CurrentCollector(), nullptr);

    // In this second stay the collector does not leave, so here the reset has to come from the
    // storage being empty.
    storage->OnTriggerEnter(*world.collector);
    world.w.Step(30);
    EXPECT_EQ(storage->storage, 0);
    EXPECT_EQ(storage->CollectSpeedup(), 1.0f);
}

TEST_F(ResourceStorageTest, ABlockedOrLockedStorageKeepsItsUnits) {
    ResourceStorage* blocked = AddStorage(Resource::Type::Bone, 5);
    blocked->Add(3);
    blocked->ToggleCollectBlocker(true);
    blocked->OnTriggerEnter(*world.collector);

    // Built by hand because AddStorage calls Init at once, and the unlock condition has to be in
    // place before that.
    ResourceStorage* locked = world.Add<ResourceStorage>("Locked");
    locked->storageType = Resource::Type::Gold;
    locked->elementIndex = 6;
    locked->unlockCondition.type = UnlockCondition::Type::PlayerLevel;
    locked->unlockCondition.value = 5;
    locked->Init();
    // A locked storage still accepts units. The lock concerns collecting them, as the unchanged
    // count of 3 shows.
    locked->Add(3);
    locked->OnTriggerEnter(*world.collector);

    world.w.Step(30);
    EXPECT_EQ(blocked->storage, 3);
    EXPECT_EQ(locked->storage, 3);
    // Lifting the block is enough while the collector still stands inside. It does not have to
    // leave and enter again.
    blocked->ToggleCollectBlocker(false);
    world.w.Step(30);
    EXPECT_EQ(blocked->storage, 0);
}

TEST_F(ResourceStorageTest, ABuildingLevelConditionIsReadAgainOnceTheBaseHasLoadedItsLevels) {
    // The saved level and the cauldron below share index 100, which ties the record to the
    // building.
    SaveController::Base().GetBuildingSave(100).lvl = 1;
    auto* cauldron = world.Add<Building>("Cauldron", &world.base->transform());
    cauldron->type = Building::Type::Cauldron;
    cauldron->elementIndex = 100;
    auto* storage = world.Add<ResourceStorage>("BonePile");
    storage->storageType = Resource::Type::Bone;
    storage->unlockCondition.type = UnlockCondition::Type::BuildingLevel;
    storage->unlockCondition.building = Building::Type::Cauldron;
    storage->unlockCondition.value = 1;
    // Switching the object off and on enables the storage again, this time with its condition set.
    // World.Add had enabled it before the fields had their values.
    storage->gameObject().SetActive(false);
    storage->gameObject().SetActive(true);
    ASSERT_FALSE(storage->IsUnlocked()) << "enabled before the base knows its buildings";

    // The base goes first, so that the cauldron's level is loaded when the storage's Init reads
    // the condition again. In the other order the storage would still find no level and stay
    // locked.
    world.base->Init();
    storage->Init();
    EXPECT_TRUE(storage->IsUnlocked());
    storage->Add(1);
    storage->OnTriggerEnter(*world.collector);
    world.w.Step(10);
    EXPECT_EQ(storage->storage, 0);
}

TEST_F(ResourceStorageTest, AnyColliderInsideAFilledStoragePulsesItsWidthAndLeavingRestoresIt) {
    ResourceStorage* storage = AddStorage(Resource::Type::Bone, 5);
    // A plain collider that is not the collector: it sets off the pulse but takes no units.
    auto* visitor = world.Add<Engine::SphereCollider>("Visitor");
    storage->OnTriggerEnter(*visitor);
    world.w.Step(9);
    EXPECT_EQ(storage->transform().localScale(), Engine::Vector3::one()) << "an empty storage does not pulse";

    storage->Add(2);
    // Entering again matters here: the first visit found the storage empty and started no pulse.
    storage->OnTriggerEnter(*visitor);
    world.w.Step(9);
    const Engine::Vector3 pulsed = storage->transform().localScale();
    EXPECT_NEAR(pulsed.x, 1.05f, 1e-4f);
    EXPECT_NEAR(pulsed.z, 1.05f, 1e-4f);
    // Compared exactly, unlike x and z, because the pulse leaves the height alone.
    EXPECT_EQ(pulsed.y, 1.0f);
    storage->OnTriggerExit(*visitor);
    world.w.Step(3);
    EXPECT_EQ(storage->transform().localScale(), Engine::Vector3::one());
}

// Both units must reach the inventory, so paying cannot depend on a text being spawned.
TEST_F(ResourceStorageTest, ATypeWithoutADisplayStillPaysTheCollectedUnit) {
    ResourceStorage* storage = AddStorage(Resource::Type::Stone, 5);
    storage->Add(2);
    storage->OnTriggerEnter(*world.collector);
    world.w.Step(30);
    EXPECT_EQ(storage->storage, 0);
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Resource::Type::Stone), 2);
}

TEST_F(ResourceStorageTest, TheEffectPlaysOnTheFirstAddAndStopsWhenTheLastUnitLeavesWithNothingInFlight) {
    auto* storage = world.Add<ResourceStorage>("Storage");
    auto* effect = storage->gameObject().AddComponent<Engine::ParticleSystem>();
    // Together with Stop this makes sure the effect is silent before the first Add. Otherwise it
    // could already be playing and the test would prove nothing.
    effect->main.playOnAwake = false;
    effect->Stop();
    auto* effects = storage->gameObject().AddComponent<ResourceStorageEffects>();
    effects->effect = effect;
    storage->storageType = Resource::Type::Bone;
    storage->Init();
    world.w.Step(1);
    ASSERT_FALSE(effect->isPlaying());

    storage->Add(1);
    EXPECT_TRUE(effect->isPlaying());
    storage->AddToIncoming(1);
    // Now nothing is stored but one unit is promised, so the effect has to go on.
    storage->Remove(1);
    world.w.Step(1);
    EXPECT_TRUE(effect->isPlaying()) << "a unit is still on its way";
    storage->Add(1);
    // Now nothing is stored and nothing promised. The stop is checked after one more frame,
    // whereas the start above shows within Add itself.
    storage->Remove(1);
    world.w.Step(1);
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(ResourceStorageTest, ThePreparedVisualsShowTheCountAndTheNextPlacementLooksPastUnitsInFlight) {
    auto* storage = world.Add<ResourceStorage>("Storage");
    // Moving the storage off the origin separates world positions from local ones: each expected x
    // is 10, although the children sit at x = 0 in their row.
    storage->transform().SetPosition({10.0f, 0.0f, 0.0f});
    auto* holder = world.Add<ResourceStorageHolder>("Holder", &storage->transform());
    Engine::Transform* row = &world.w.world.CreateGameObject("Row", &holder->transform())->transform();
    holder->visualsHolder = row;
    for (int i = 0; i < 4; ++i)
        world.w.world.CreateGameObject("Unit", row)->transform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(i)});
    storage->storageHolder = holder;
    storage->storageType = Resource::Type::Bone;
    storage->Init();

    storage->Add(2);
    std::vector<bool> shown;
    for (Engine::Transform* unit : row->children()) shown.push_back(unit->gameObject().activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
    // Child i stands at z = i. With two units landed the next place is child 2 at z = 2, while the
    // last occupied one is child 1 at z = 1.
    EXPECT_EQ(storage->GetResourceTargetPos(), Engine::Vector3(10.0f, 0.0f, 2.0f));
    EXPECT_EQ(holder->GetLastPosition(), Engine::Vector3(10.0f, 0.0f, 1.0f));

    // Two landed and two promised units account for all four children, so the target is the last
    // one at z = 3 and stays there when more are promised.
    storage->AddToIncoming(2);
    EXPECT_EQ(storage->GetResourceTargetPos(), Engine::Vector3(10.0f, 0.0f, 3.0f));
    storage->AddToIncoming(3);
    EXPECT_EQ(storage->GetResourceTargetPos(), Engine::Vector3(10.0f, 0.0f, 3.0f)) << "at most the last child";

    // Seven units have landed on four places and none is in flight. The target is then (10, 0, 0),
    // which is both the first child's place and the storage's own position.
    storage->Add(5);
    EXPECT_TRUE(holder->AllOccupied());
    EXPECT_EQ(storage->GetResourceTargetPos(), Engine::Vector3(10.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace StorageTests
