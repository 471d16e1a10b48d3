/*
 * Checks how the player's picker takes up objects near it, stacks them and lets them go. An object
 * in range builds up pick progress for a little over a second of 0.02 s frames. Pickup() skips
 * that wait, so the tests that are about the stack call it directly. The stack then stays with the
 * player until Drop() throws it off or TryToStorePickable() sends an object to a given position.
 */
#include <gtest/gtest.h>

#include "game/base/resources/PickupObject.h"
#include "tests/support/game/ResourceTestScene.h"

namespace {

// A pickup of another kind than the plain ones, as the animals are.
class TestAnimal : public PickupObject {
public:
    Kind GetPickableType() override { return 2; }
};

class PickerTest : public ResourceTestScene {
protected:
    void SetUp() override {
        ResourceTestScene::SetUp();
        // The scene data names components by type, so the test kind must be registered before
        // AddPickable() asks for it.
        w.registry().Register<TestAnimal>("TestAnimal");
    }

    PickupObject* AddPickable(const std::string& id, Engine::Vector3 at, const char* type = "PickupObject") {
        nlohmann::json scene = {
            {"objects",
             {{{"id", id},
               {"name", id},
               {"layer", 10},
               {"transform", {{"position", {at.x, at.y, at.z}}}},
               {"components",
                {{{"type", "SphereCollider"}, {"fields", {{"radius", 0.3}}}}, {{"type", type}}}}}}}};
        // Asking for the base class also finds a TestAnimal, so the one helper serves both kinds.
        return w.Load(scene.dump())[0]->GetComponent<PickupObject>();
    }
};

TEST_F(PickerTest, PicksUpAfterMoreThanASecondInRange) {
    PickupObject* crate = AddPickable("crate", {0, 0, 1});
    int carryChanges = 0;
    // A start adds 1 and a stop adds 100, so the total of 1 checked below means one start and no
    // stop.
    picker->onCarryStateChanged.Add([&](bool carrying) { carryChanges += carrying ? 1 : 100; });
    int pickedAt = -1;
    for (int step = 1; step <= 60 && pickedAt < 0; ++step) {
        w.Step(1);
        if (crate->IsPickedUp()) pickedAt = step;
    }
    // Fifty frames of 0.02 s do not add up to more than a second, so the pick falls on the 51st.
    EXPECT_EQ(pickedAt, 51);
    EXPECT_TRUE(picker->IsCarrying());
    EXPECT_EQ(carryChanges, 1);
    EXPECT_NE(crate->transform().parent(), nullptr);
}

TEST_F(PickerTest, LeavingTheRangeStartsThePickAgain) {
    PickupObject* crate = AddPickable("crate", {0, 0, 1});
    // The two stays of 45 frames make 90, well past the 51 a pick takes, so the crate would be
    // picked up if progress outlived the gap.
    w.Step(45);
    crate->transform().SetPosition({0, 0, 10});
    w.Step(1);
    EXPECT_FLOAT_EQ(picker->PickProgress(), 0.0f);
    crate->transform().SetPosition({0, 0, 1});
    w.Step(45);
    EXPECT_FALSE(crate->IsPickedUp());
}

TEST_F(PickerTest, AnotherKindIsNeverPickedWhileCarrying) {
    PickupObject* crate = AddPickable("crate", {0, 0, -1});
    picker->Pickup(crate);
    PickupObject* pig = AddPickable("pig", {0, 0, 1}, "TestAnimal");
    w.Step(200);
    EXPECT_FALSE(pig->IsPickedUp());
    ASSERT_EQ(picker->Carrying().size(), 1u);
    PickupObject* second = AddPickable("second", {1, 0, 0});
    // The pig is still in range, but an object of the carried kind gets picked in the usual 51
    // frames.
    w.Step(51);
    EXPECT_TRUE(second->IsPickedUp());
}

TEST_F(PickerTest, TheStackFormsColumnsOfThreeAndFillsAtSix) {
    auto holders = w.Load(R"({ "objects": [ { "id": "holder", "name": "Holder" } ] })");
    holders[0]->transform().SetParent(&player->transform(), false);
    picker->pickableHolder = &holders[0]->transform();
    Engine::Transform* holder = nullptr;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        picker->Pickup(AddPickable("item" + std::to_string(i), {0, 0, -5}));
        holder = picker->Carrying().back()->GetTransform()->parent();
        ASSERT_EQ(holder, &holders[0]->transform());
        // From the fourth item on there are two columns, 1.0 apart. Moving the holder by -0.5 puts
        // them at -0.5 and 0.5, centred on the player.
        EXPECT_FLOAT_EQ(holder->localPosition().x, i < 3 ? 0.0f : -0.5f);
    }
    EXPECT_TRUE(picker->IsFull());
    w.StepSeconds(0.5f);
    const Engine::Vector3 fourth = picker->Carrying()[3]->GetTransform()->localPosition();
    EXPECT_NEAR(fourth.x, 1.0f, 1e-4f);
    EXPECT_NEAR(fourth.y, 0.0f, 1e-4f);
    PickupObject* seventh = AddPickable("seventh", {0, 0, 1});
    w.Step(60);
    EXPECT_FALSE(seventh->IsPickedUp());
    EXPECT_FLOAT_EQ(picker->PickProgress(), 0.0f);
}

TEST_F(PickerTest, DropThrowsTheStackOffAndStopsCarrying) {
    PickupObject* a = AddPickable("a", {0, 0, -5});
    PickupObject* b = AddPickable("b", {0, 0, -5});
    picker->Pickup(a);
    picker->Pickup(b);
    std::vector<bool> changes;
    // Added after both pickups, so the first entry recorded has to come from the drop.
    picker->onCarryStateChanged.Add([&](bool carrying) { changes.push_back(carrying); });
    w.StepSeconds(0.3f);
    picker->Drop();
    EXPECT_FALSE(picker->CanDrop());
    w.StepSeconds(0.5f);
    EXPECT_FALSE(picker->IsCarrying());
    EXPECT_FALSE(a->IsPickedUp());
    EXPECT_FALSE(b->IsPickedUp());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_NEAR(Engine::Vector3::Distance(a->transform().position(), player->transform().position()), 2.0f,
                0.5f);
    ASSERT_FALSE(changes.empty());
    EXPECT_FALSE(changes.front());
}

TEST_F(PickerTest, StoringTheLastObjectHandsItOverAndStopsCarrying) {
    PickupObject* a = AddPickable("a", {0, 0, -5});
    picker->Pickup(a);
    EXPECT_TRUE(picker->TryToStorePickable({5, 0, 5}, false));
    // Carrying ends at once, while the object still needs time to reach the storing position.
    EXPECT_FALSE(picker->IsCarrying());
    w.StepSeconds(0.6f);
    EXPECT_NEAR(a->transform().position().x, 5.0f, 1e-3f);
    EXPECT_FALSE(picker->TryToStorePickable({5, 0, 5}, false));
}

} // namespace
