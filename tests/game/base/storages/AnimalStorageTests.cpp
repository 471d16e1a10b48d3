/*
 * Checks a storage that keeps a count of units next to the animals that stand for them. The
 * storage holds the count and loads it from the save in Init(), while its holder works out the
 * slots and keeps the animals. When the collector enters, animals move from the holder to the
 * picker as long as their kind matches the carried one and the stack has room. Count and animals
 * are added by separate calls, so the tests pair them, or leave one out to see what happens.
 */
#include "game/base/storages/AnimalStorage.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/base/storages/AnimalStorageHolder.h"
#include "game/base/storages/ResourceStorage.h"
#include "tests/support/game/StorageTestScene.h"

namespace StorageTests {
namespace {

constexpr int Chicken = 1;
constexpr int Sheep = 3;

class AnimalStorageTest : public ::testing::Test {
protected:
    AnimalStorage* AddStorage(Resource::Type type, Engine::Vector3Int grid, int32_t index = 1002) {
        auto* storage = world.Add<AnimalStorage>("Pen");
        holder = world.Add<AnimalStorageHolder>("Holder", &storage->transform());
        holder->storageGridResolution = grid;
        holder->CalculateSlots();
        storage->storageHolder = holder;
        storage->storageType = type;
        // The index selects the save entry that Init() reads, so it has to be set first. A test
        // that wants a saved count writes it before calling this helper.
        storage->elementIndex = index;
        storage->Init();
        return storage;
    }

    // Stores `count` animals of `kind` the way a pile does.
    void Store(AnimalStorage& storage, int kind, int count) {
        for (int i = 0; i < count; ++i) {
            TestAnimal* animal = world.AddAnimal(kind);
            // Add() raises the count and AddVisual() places the animal. Neither does the other's
            // work, so both are called for each animal.
            storage.Add(1);
            storage.AddVisual(&animal->transform(), true);
        }
    }

    void Carry(int kind, int count) {
        for (int i = 0; i < count; ++i) world.picker->Pickup(world.AddAnimal(kind));
    }

    StorageWorld world;
    AnimalStorageHolder* holder = nullptr;
};

TEST_F(AnimalStorageTest, OneTickFillsTheCarriedStackAsFarAsItHasRoomAndKeepsTheRest) {
    AnimalStorage* pen = AddStorage(Resource::Type::Sheep, {2, 1, 2});
    Store(*pen, Sheep, 4);
    Carry(Sheep, 4);
    pen->OnTriggerEnter(*world.collector);
    world.w.Step(3);
    // The stack is full at six, so two of the four stored sheep join the four carried ones and two
    // stay behind.
    EXPECT_EQ(world.picker->Carrying().size(), 6u);
    EXPECT_EQ(pen->storage, 2);
    // The holder must still have an animal for the units that are left.
    EXPECT_EQ(holder->GetStoredVisual(false) != nullptr, true);
}

TEST_F(AnimalStorageTest, APickerCarryingAnotherKindGetsNoAnimal) {
    AnimalStorage* pen = AddStorage(Resource::Type::Sheep, {2, 1, 2});
    Store(*pen, Sheep, 2);
    Carry(Chicken, 1);
    pen->OnTriggerEnter(*world.collector);
    world.w.Step(30);
    EXPECT_EQ(world.picker->Carrying().size(), 1u);
    EXPECT_EQ(pen->storage, 2);
}

TEST_F(AnimalStorageTest, UnitsWithoutAnAnimalInTheHolderAreNotTakenAway) {
    SaveController::Base().GetStorageSave(1002).storage = 3;
    AnimalStorage* pen = AddStorage(Resource::Type::Chicken, {3, 1, 2});
    ASSERT_EQ(pen->storage, 3) << "no animal template: the count loads without objects";
    // The count is 3 but the holder is empty. Nothing can be handed over, so the units must stay
    // in the count.
    pen->OnTriggerEnter(*world.collector);
    world.w.Step(30);
    EXPECT_EQ(pen->storage, 3);
    EXPECT_FALSE(world.picker->IsCarrying());
}

TEST_F(AnimalStorageTest, ATamperedSavedCountIsHeldToTheCapacityWithAWarningNamingTheStorage) {
    SaveController::Base().GetStorageSave(1002).storage = 1000000;
    auto* pen = world.Add<AnimalStorage>("Pen");
    pen->storageType = Resource::Type::Chicken;
    pen->elementIndex = 1002;
    // The capacity has to be known before Init(), which cuts the loaded count down to it.
    pen->SetCapacity(6);
    pen->Init();
    EXPECT_EQ(pen->storage, 6);
    EXPECT_TRUE(world.w.log->Contains("Storage 1002 was saved with 1000000 units; loaded 6."));
    pen->SaveObject();
    // The reduced count is what gets written back, so the next load starts from 6.
    EXPECT_EQ(SaveController::Base().storageMap.at(1002).storage, 6);

    // A negative count is raised to 0, shown here on a plain resource storage.
    SaveController::Base().GetStorageSave(1003).storage = -4;
    auto* pile = world.Add<ResourceStorage>("Pile");
    pile->elementIndex = 1003;
    pile->Init();
    EXPECT_EQ(pile->storage, 0);
}

TEST_F(AnimalStorageTest, GridSlotsFillTheBoundsXFirstAndTurnWithTheHolder) {
    auto* pen = world.Add<AnimalStorage>("Pen");
    pen->transform().SetPosition({5.0f, 0.0f, 0.0f});
    pen->transform().SetRotation(Engine::Quaternion::Euler({0.0f, 90.0f, 0.0f}));
    holder = world.Add<AnimalStorageHolder>("Holder", &pen->transform());
    holder->storageGridResolution = {2, 1, 2};
    holder->CalculateSlots();
    std::vector<Engine::Vector3> positions;
    for (const auto& slot : holder->Slots()) positions.push_back(slot.position);
    // (x, y, z) turned 90 degrees about y is (z, y, -x).
    const std::vector<Engine::Vector3> expected = {
        {4.0f, -1.0f, 1.0f}, {4.0f, -1.0f, -1.0f}, {6.0f, -1.0f, 1.0f}, {6.0f, -1.0f, -1.0f}};
    ASSERT_EQ(positions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Turning by a quaternion leaves small float errors, so these are compared with a
        // tolerance. The unturned holder below is compared exactly.
        EXPECT_NEAR(positions[i].x, expected[i].x, 1e-5f) << "slot " << i;
        EXPECT_NEAR(positions[i].y, expected[i].y, 1e-5f) << "slot " << i;
        EXPECT_NEAR(positions[i].z, expected[i].z, 1e-5f) << "slot " << i;
    }

    auto* level = world.Add<AnimalStorageHolder>("Level");
    level->storageGridResolution = {2, 1, 2};
    level->CalculateSlots();
    std::vector<Engine::Vector3> unturned;
    for (const auto& slot : level->Slots()) unturned.push_back(slot.position);
    // x changes fastest, then z. With a single layer, y stays at the lower bound, -1.
    EXPECT_EQ(unturned, (std::vector<Engine::Vector3>{
                            {-1.0f, -1.0f, -1.0f}, {1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, 1.0f}, {1.0f, -1.0f, 1.0f}}));
}

TEST_F(AnimalStorageTest, MarkerChildrenGiveTheSlotsInsteadOfTheGrid) {
    auto* holder = world.Add<AnimalStorageHolder>("Holder");
    holder->transform().SetPosition({0.0f, 0.0f, 10.0f});
    Engine::Transform* markers = &world.w.world.CreateGameObject("Markers", &holder->transform())->transform();
    markers->SetLocalPosition({1.0f, 0.0f, 0.0f});
    world.w.world.CreateGameObject("A", markers)->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    world.w.world.CreateGameObject("B", markers)->transform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    holder->customTransformsHolder = markers;
    // This grid would give 27 slots, so the two found below can only come from the markers.
    holder->storageGridResolution = {3, 3, 3};
    holder->CalculateSlots();
    std::vector<Engine::Vector3> positions;
    for (const auto& slot : holder->Slots()) positions.push_back(slot.position);
    // World positions add up along the parents: 10 from the holder and 1 from marker A give z 11,
    // and the markers' parent adds 1 in x.
    EXPECT_EQ(positions, (std::vector<Engine::Vector3>{{1.0f, 0.0f, 11.0f}, {1.0f, 0.0f, 12.0f}}));
}

TEST_F(AnimalStorageTest, AnimalsPastTheSlotsStackAtTheLastAndFromEndGivesTheLastTaken) {
    AnimalStorage* pen = AddStorage(Resource::Type::Sheep, {2, 1, 2});
    std::vector<TestAnimal*> animals;
    for (int i = 0; i < 5; ++i) {
        animals.push_back(world.AddAnimal(Sheep));
        pen->Add(1);
        pen->AddVisual(&animals.back()->transform(), true);
    }
    // The grid has 2 x 1 x 2 = 4 slots, so the fifth animal shares the fourth one's place.
    EXPECT_EQ(animals[4]->transform().position(), animals[3]->transform().position());
    EXPECT_EQ(holder->GetStoredVisual(false), &animals[4]->transform());

    holder->retrieveOrder = AnimalStorageHolder::Type::FromStart;
    // With true the animal is taken out: it loses its parent and its slot becomes free, which is
    // why the next target position is the first slot again.
    EXPECT_EQ(holder->GetStoredVisual(true), &animals[0]->transform());
    EXPECT_EQ(animals[0]->transform().parent(), nullptr);
    EXPECT_EQ(pen->GetResourceTargetPos(), Engine::Vector3(-1.0f, -1.0f, -1.0f)) << "the freed first slot";
}

TEST_F(AnimalStorageTest, RemovingVisualsConsumesAndDestroysAnimalsAndStopsWhenNoneIsLeft) {
    AnimalStorage* pen = AddStorage(Resource::Type::Chicken, {3, 1, 2});
    Store(*pen, Chicken, 2);
    // A copy of the child list, so the loop below still walks the animals that were there before
    // the removal.
    std::vector<Engine::Transform*> stored(holder->transform().children());
    // Five are asked for and two are there: both are destroyed, and the call ends without the
    // missing three.
    pen->RemoveVisual(5);
    for (Engine::Transform* t : stored) EXPECT_FALSE(t->gameObject().IsAlive());
    EXPECT_EQ(holder->GetStoredVisual(false), nullptr);
}

} // namespace
} // namespace StorageTests
