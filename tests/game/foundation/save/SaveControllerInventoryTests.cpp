/*
 * Checks the rules of the save records in memory, with no store involved. Inventory changes go
 * through AddResource and RemoveResource, which update one counter per resource type and raise an
 * event that the fixture records. Base entries come into being when they are first asked for, and
 * completed objectives are kept without repeats.
 */
#include "game/foundation/save/InventorySave.h"

#include "game/foundation/save/BaseSave.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/save/PlayerSave.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Type = Resource::Type;

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameEvents::ResetForTests();
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        GameEvents::OnResourceAmountChangedBy.Add(
            [this](Type type, int amount) { raised.emplace_back(type, amount); });
    }
    void TearDown() override { GameEvents::ResetForTests(); }

    std::vector<std::pair<Type, int>> raised;
};

struct ChangeCase {
    const char* name;
    int goldBefore;
    Type type;
    int amount;
    bool remove;
    // Read by the case's own type, so it is -1 for types that have no counter.
    int countAfter;
    // Empty means that no event may be raised, which differs from an event with amount 0.
    std::optional<int> eventAmount;
};

TEST_F(InventoryTest, ChangesRaiseTheRequestedAmountOnlyWhenACounterChanges) {
    // A negative add is refused at 0 but allowed with some held: 3 - 5 gives -2. Removing a
    // negative amount does nothing, while adding or removing 0 still raises an event. At INT_MAX -
    // 1, adding 5 stops at INT_MAX, yet the event carries the requested 5 and not the 1 that
    // fitted.
    const ChangeCase cases[] = {
        {"negative add with nothing held", 0, Type::Gold, -5, false, 0, std::nullopt},
        {"negative add with some held goes below the count", 3, Type::Gold, -5, false, -2, -5},
        {"remove all", 3, Type::Gold, 3, true, 0, -3},
        {"remove zero", 0, Type::Gold, 0, true, 0, 0},
        {"add zero", 0, Type::Gold, 0, false, 0, 0},
        {"remove a negative amount", 3, Type::Gold, -2, true, 3, std::nullopt},
        {"add an animal", 0, Type::Chicken, 1, false, -1, std::nullopt},
        {"remove an animal", 0, Type::Sheep, 1, true, -1, std::nullopt},
        {"add to unset", 0, Type::Unset, 4, false, -1, std::nullopt},
        {"add saturates", INT_MAX - 1, Type::Gold, 5, false, INT_MAX, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        InventorySave inventory;
        // Set directly on the field, so the starting amount raises no event.
        inventory.gold = c.goldBefore;

        if (c.remove)
            inventory.RemoveResource(c.type, c.amount);
        else
            inventory.AddResource(c.type, c.amount);

        EXPECT_EQ(inventory.GetResourceCount(c.type), c.countAfter);
        if (c.eventAmount) {
            // Stops the case here if nothing was raised, since raised[0] below would then read
            // past the end.
            ASSERT_EQ(raised.size(), 1u);
            EXPECT_EQ(raised[0], std::make_pair(c.type, *c.eventAmount));
        } else {
            EXPECT_TRUE(raised.empty());
        }
    }
}

TEST_F(InventoryTest, EachInventoryTypeHasItsOwnCounter) {
    // Two counters are named differently from their types: Flames uses fireSkull and Roast uses
    // chickenRoast.
    const std::pair<Type, int InventorySave::*> counters[] = {
        {Type::Gold, &InventorySave::gold},        {Type::Bone, &InventorySave::bone},
        {Type::Wood, &InventorySave::wood},        {Type::Stone, &InventorySave::stone},
        {Type::Pumpkin, &InventorySave::pumpkin},  {Type::Mushroom, &InventorySave::mushroom},
        {Type::Flames, &InventorySave::fireSkull}, {Type::Roast, &InventorySave::chickenRoast},
    };
    InventorySave inventory;
    int amount = 1;
    // The types get the amounts 1 to 8, and checking starts after the last add, so two types
    // sharing a counter would show up as a wrong sum.
    for (const auto& [type, field] : counters) inventory.AddResource(type, amount++);

    amount = 1;
    for (const auto& [type, field] : counters) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(inventory.*field, amount);
        EXPECT_EQ(inventory.GetResourceCount(type), amount);
        EXPECT_TRUE(inventory.HasEnough(type, amount));
        EXPECT_FALSE(inventory.HasEnough(type, amount + 1));
        ++amount;
    }
}

TEST_F(InventoryTest, TypesWithoutACounterCountMinusOne) {
    InventorySave inventory;
    EXPECT_EQ(inventory.GetResourceCount(Type::Chicken), -1);
    EXPECT_FALSE(inventory.HasResource(Type::Chicken));
    // HasEnough compares with the count of -1, so asking for 0 fails and asking for -1 succeeds.
    EXPECT_FALSE(inventory.HasEnough(Type::Chicken, 0));
    EXPECT_TRUE(inventory.HasEnough(Type::Chicken, -1));
}

TEST(BaseSave, EntriesAreMadeOnFirstAskForAnyIndex) {
    BaseSave base;
    for (int index : {0, -3, 12}) {
        SCOPED_TRACE(index);
        // The later calls must return this same entry; a fresh one would have lost lvl 4.
        base.GetBuildingSave(index).lvl = 4;
        EXPECT_EQ(base.GetBuildingSave(index).index, index);
        EXPECT_EQ(base.GetBuildingSave(index).lvl, 4);
        base.GetStorageSave(index).storage = index;
        EXPECT_EQ(base.storageMap.at(index).index, index);
    }
    // Repeated asks add nothing: three indexes leave three entries, the negative one included.
    EXPECT_EQ(base.buildingMap.size(), 3u);
    EXPECT_EQ(base.storageMap.size(), 3u);
}

TEST(PlayerSave, CompletedObjectivesKeepOneEntryPerIdInClaimOrder) {
    PlayerSave player;
    EXPECT_TRUE(player.IsObjectiveCompleted(""));
    EXPECT_FALSE(player.IsObjectiveCompleted("b"));

    // The second "b" is dropped and the first keeps its place, which gives b, a.
    for (const char* id : {"b", "a", "b"}) player.AddToCompletedObjectives(id);

    EXPECT_EQ(player.completedObjectives, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(player.IsObjectiveCompleted("a"));
}

} // namespace
