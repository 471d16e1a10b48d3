/*
 * Checks what a unit answers when asked about itself: its attack and health bar points, whether it
 * fits a condition, the orders and icons it reports, and the bar it sets up. The tests build one
 * unit from the fixture and query it directly, without stepping the world. The health bar test
 * also relies on shared state, as the bar template sits in the fixture's unit database and the
 * bar's parent comes from a global pointer.
 */
#include "tests/game/combat/CombatFixture.h"

#include "game/ui/UIUnitHealthBar.h"
#include "game/ui/UIWorld.h"

namespace {

using namespace CombatTesting;

class UnitAnswers : public CombatFixture {};

TEST_F(UnitAnswers, TheAttackPointFallsBackToAPointAheadOfTheUnit) {
    Unit* unit = MakeUnit(100);
    unit->transform().SetPosition({2, 0, 3});
    // Without an attack point, (2, 0, 3) becomes (2, 1, 4): one up and one along z.
    EXPECT_EQ(unit->GetAttackPosition(), (Engine::Vector3{2, 1, 4}));
    Engine::GameObject* point = w.world.CreateGameObject("AttackPoint", &unit->transform());
    point->transform().SetPosition({2, 1.2f, 3.8f});
    unit->attackPoint = &point->transform();
    EXPECT_EQ(unit->GetAttackPosition(), (Engine::Vector3{2, 1.2f, 3.8f}));
    // The attack point does not move the health bar, which stays one above the unit's own
    // position.
    EXPECT_EQ(unit->GetHealthBarPosition(), (Engine::Vector3{2, 1, 3}));
}

TEST_F(UnitAnswers, ConditionsReadHealthAndTheTarget) {
    Unit* unit = MakeUnit(100);
    EXPECT_TRUE(unit->FitsCondition(ApplyCondition::None));
    EXPECT_TRUE(unit->FitsCondition(ApplyCondition::DefendingNonEngaged));
    // At 100 of 100 the unit is refused; losing a single point below is enough to be accepted.
    EXPECT_FALSE(unit->FitsCondition(ApplyCondition::DefendingNonEngagedNonFullHealth));
    unit->ModifyHealth(-1.0f);
    EXPECT_TRUE(unit->FitsCondition(ApplyCondition::DefendingNonEngagedNonFullHealth));
    unit->ForceKill();
    // A dead unit fails even the condition that asks for nothing.
    EXPECT_FALSE(unit->FitsCondition(ApplyCondition::None));
    EXPECT_EQ(unit->GetPriority(), 1);
    EXPECT_EQ(unit->CurrentTerritory(), StrategyManager::Territory::Invalid);
}

TEST_F(UnitAnswers, OrdersRaiseTheirIconOnlyWhenAskedTo) {
    Unit* unit = MakeUnit(100);
    std::vector<UnitStatusDisplay::Status> shown;
    unit->onStatusChanged.Add([&](UnitStatusDisplay::Status s) { shown.push_back(s); });
    unit->SetOrders(StrategyManager::Orders::Attack, false);
    // The order is already Attack here, so the icon follows the flag and not a change of order.
    unit->SetOrders(StrategyManager::Orders::Attack, true);
    unit->SetOrders(StrategyManager::Orders::Defend, true);
    EXPECT_EQ(unit->Orders(), StrategyManager::Orders::Defend);
    EXPECT_EQ(shown, (std::vector<UnitStatusDisplay::Status>{UnitStatusDisplay::Status::Attack,
                                                             UnitStatusDisplay::Status::Defence}));
}

TEST_F(UnitAnswers, TheHealthBarIsTheUnitBarUnderTheWorldInterface) {
    w.registry().Register<UIUnitHealthBar>("UIUnitHealthBar");
    w.world.templates().Add(
        "ui/test_bar", nlohmann::json::parse(
                           R"({"id": "bar", "name": "Bar", "components": [{"type": "UIUnitHealthBar"}]})"));
    database->unitHealthBar = w.world.templates().Get("ui/test_bar");
    Unit* unit = MakeUnit(100);
    unit->SetupHealthBar();
    EXPECT_EQ(w.world.FindObjectOfType<UIUnitHealthBar>(), nullptr) << "no world interface, no bar";

    auto* ui = w.world.CreateGameObject("UIWorld")->AddComponent<UIWorld>();
    The::UIWorld = ui;
    EXPECT_EQ(database->GetHealthBarByType(unit), database->unitHealthBar);
    EXPECT_EQ(database->GetHealthBarByType(nullptr), database->unitHealthBar);
    unit->SetupHealthBar();
    auto* bar = w.world.FindObjectOfType<UIUnitHealthBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform().parent(), &ui->transform());
}

} // namespace
