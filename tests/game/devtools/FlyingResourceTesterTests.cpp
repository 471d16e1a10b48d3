#include "tests/game/ui/hud/HudFixture.h"

#include "engine/input/InputSystem.h"
#include "game/devtools/FlyingResourceTester.h"
#include "game/foundation/save/SaveController.h"

namespace {

constexpr const char* kGoldIcon = R"({ "objects": [ { "id": "v", "name": "GoldIcon" } ] })";

class FlyingResourceTesterTest : public HudTests::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        SaveController::ResetForTests();
        database->resourceVisualMap[Resource::Type::Gold] = AddTemplate("visuals/gold", kGoldIcon);
        SaveController::Inventory().AddResource(Resource::Type::Gold, 5);
        Engine::GameObject* object = w.world.CreateGameObject("Inventory", &manager->transform());
        Engine::RectTransform::Ensure(*object);
        inventory = object->AddComponent<UIInventory>();
        w.world.CreateGameObject("Tester")->AddComponent<FlyingResourceTester>();
        w.Step();
    }
    void TearDown() override {
        SaveController::ResetForTests();
        HudTest::TearDown();
    }
    std::string Gold() const { return inventory->GetRow(Resource::Type::Gold)->text(); }

    UIInventory* inventory = nullptr;
};

TEST_F(FlyingResourceTesterTest, AFingerDownFliesTenGoldIconsThatCountUpTheRowUntilTheSavedAmountReturns) {
    ASSERT_NE(Gold().find(">5<"), std::string::npos) << Gold();
    Engine::InputSystem::Current().InjectFingerDown(0, {540, 600});
    // The icons leave in the frame of the touch; the first lands 1.15 s later, in its 70th frame.
    w.Step(69);
    EXPECT_NE(Gold().find(">5<"), std::string::npos) << Gold();
    w.Step();
    // The second leaves 0.015 s after the first, within the same frame's reach.
    EXPECT_NE(Gold().find(">7<"), std::string::npos) << Gold();
    // Each lands a stagger later; the ninth shows 14 before the tenth hands the row back.
    w.Step(7);
    EXPECT_NE(Gold().find(">14<"), std::string::npos) << Gold();
    w.Step();
    EXPECT_NE(Gold().find(">5<"), std::string::npos) << "the saved amount once unblocked: " << Gold();
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Resource::Type::Gold), 5);
}

}  // namespace
