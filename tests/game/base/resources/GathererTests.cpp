#include <gtest/gtest.h>

#include "tests/support/game/ResourceTestScene.h"

namespace {

class GathererTest : public ResourceTestScene {};

TEST_F(GathererTest, OneSwingHitsEverySameToolDepositInsideTheArcOnly) {
    // The side tree is the closest but 90 degrees off the facing; the rock needs another tool.
    ResourceDeposit* side = AddDeposit("side", {1.5f, 0, 0});
    ResourceDeposit* front = AddDeposit("front", {0, 0, 2});
    ResourceDeposit* frontLeft = AddDeposit("frontLeft", {-0.8f, 0, 2});
    ResourceDeposit* rock =
        AddDeposit("rock", {0.8f, 0, 2}, 3, 1, 1, ToolType::Pickaxe, Resource::Type::Stone);
    w.Step(1);
    EXPECT_EQ(side->HitCount(), 0);
    EXPECT_EQ(front->HitCount(), 1);
    EXPECT_EQ(frontLeft->HitCount(), 1);
    EXPECT_EQ(rock->HitCount(), 0);
    EXPECT_FLOAT_EQ(gatherer->gatherInterval, 0.5f);
}

TEST_F(GathererTest, TheClosestDepositOutsideTheArcStillChoosesTheTool) {
    // The closest (behind) needs the pickaxe, so the tree in front is not hit with the axe.
    AddDeposit("rock", {0, 0, -1}, 3, 1, 1, ToolType::Pickaxe, Resource::Type::Stone);
    ResourceDeposit* tree = AddDeposit("tree", {0, 0, 2});
    w.Step(5);
    EXPECT_EQ(tree->HitCount(), 0);
    EXPECT_FLOAT_EQ(gatherer->gatherInterval, 0.0f);
}

TEST_F(GathererTest, NothingIsGatheredWhileCarrying) {
    auto roots = w.Load(R"({ "objects": [ { "id": "crate", "name": "Crate", "layer": 10,
        "transform": { "position": [0, 0, -1] },
        "components": [ { "type": "SphereCollider", "fields": { "radius": 0.3 } }, { "type": "PickupObject" } ] } ] })");
    picker->Pickup(roots[0]->GetComponent<PickupObject>());
    ResourceDeposit* tree = AddDeposit("tree", {0, 0, 2});
    w.Step(60);
    EXPECT_TRUE(picker->IsCarrying());
    EXPECT_EQ(tree->HitCount(), 0);
}

} // namespace
