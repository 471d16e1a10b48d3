/*
 * Checks two pieces of static battle state: unit counts against unit capacities, and resource
 * counters kept per team. The fixture resets the shared singletons before a test and then records
 * the resource changes that GameEvents announces. A test can therefore compare a counter with the
 * exact sequence of changes raised for it.
 */
#include "game/combat/CombatInstance.h"

#include "game/combat/InstanceInventory.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/HalvaneManager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class CombatStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        CombatInstance::ResetForTests();
        InstanceInventory::ResetForTests();
        GameEvents::ResetForTests();
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        // Added after the resets, so the handler belongs to the current test. It captures the
        // fixture, which is why TearDown resets the events before the fixture goes away.
        GameEvents::OnResourceAmountChangedBy.Add(
            [this](Resource::Type type, int amount) { events.emplace_back(type, amount); });
    }
    void TearDown() override { GameEvents::ResetForTests(); }
    std::vector<std::pair<Resource::Type, int>> events;
};

TEST_F(CombatStateTest, ArmyIsFullOnceTheCountsReachTheCapacities) {
    // With no capacity set, a count of 0 already reaches the total of 0.
    EXPECT_TRUE(CombatInstance::IsArmyFull());
    CombatInstance::UpdateUnitCapacity("archer", 4);
    CombatInstance::UpdateUnitCapacity("pikeman", 2);
    CombatInstance::AddToArmy("archer", 4);
    CombatInstance::AddToArmy("pikeman", 1);
    EXPECT_EQ(CombatInstance::GetTotalArmyCount(), 5);
    EXPECT_EQ(CombatInstance::GetTotalArmyCapacity(), 6);
    EXPECT_FALSE(CombatInstance::IsArmyFull());
    CombatInstance::AddToArmy("pikeman", 1);
    EXPECT_TRUE(CombatInstance::IsArmyFull());
    CombatInstance::ResetArmy();
    // The refill follows the latest capacity, giving 3 archers and not the earlier 4.
    CombatInstance::UpdateUnitCapacity("archer", 3);
    CombatInstance::SetArmyToFull();
    EXPECT_EQ(CombatInstance::GetArmy().at("archer"), 3);
}

TEST_F(CombatStateTest, BattleCountersRefuseOverdrawsAndRaiseTheEventForTheFirstTeamOnly) {
    InstanceInventory::AddResource(0, Resource::Type::Bone, 3);
    // Taking 5 from 3 is refused as a whole: the count stays 3 and no event is recorded.
    InstanceInventory::AddResource(0, Resource::Type::Bone, -5);
    EXPECT_EQ(InstanceInventory::GetResourceCount(0, Resource::Type::Bone), 3);
    InstanceInventory::AddResource(0, Resource::Type::Bone, 2);
    InstanceInventory::RemoveResource(0, Resource::Type::Bone, 5);
    EXPECT_EQ(InstanceInventory::GetResourceCount(0, Resource::Type::Bone), 0);
    const std::vector<std::pair<Resource::Type, int>> expected = {
        {Resource::Type::Bone, 3}, {Resource::Type::Bone, 2}, {Resource::Type::Bone, -5}};
    EXPECT_EQ(events, expected);

    InstanceInventory::AddResource(1, Resource::Type::Gold, 10);
    EXPECT_EQ(InstanceInventory::GetResourceCount(1, Resource::Type::Gold), 10);
    EXPECT_EQ(events.size(), 3u);
    // A counter that a team does not have reads -1, which keeps it apart from an empty counter at
    // 0.
    InstanceInventory::AddResource(0, Resource::Type::Wood, 4);
    InstanceInventory::AddResource(2, Resource::Type::Gold, 4);
    EXPECT_EQ(InstanceInventory::GetResourceCount(0, Resource::Type::Wood), -1);
    EXPECT_EQ(InstanceInventory::GetResourceCount(2, Resource::Type::Gold), -1);
    EXPECT_EQ(events.size(), 3u);
    InstanceInventory::Init();
    EXPECT_EQ(InstanceInventory::GetResourceCount(1, Resource::Type::Gold), 0);
}

} // namespace
