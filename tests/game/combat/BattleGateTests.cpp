/*
 * Checks when a battle portal opens or closes its interaction area, depending on the running
 * objective, the player's level and the battles won. The fixture builds a portal with an area
 * child and links the two. The gate tests write progress into the save, start an objective or have
 * the portal check again, then read the area's active flag. Progress has to be stored before the
 * objective starts, because storing it does not move the gate by itself.
 */
#include "tests/game/progression/ObjectiveTestScene.h"

#include "game/base/buildings/InteractionArea.h"
#include "game/base/buildings/RegisterBuildingComponents.h"
#include "game/combat/CombatPortal.h"

namespace {

using namespace ObjectiveTests;

// The gate with its area child in the base, beside the objective controller.
class BattleGate : public ObjectiveTest {
protected:
    void SetUp() override {
        ObjectiveTest::SetUp();
        SaveController::Initialize();
        Engine::GameObject* object = w.world.CreateGameObject("Portal", &base->transform());
        // The object stays inactive until interactionArea is set, so the portal is not active
        // without its area.
        object->SetActive(false);
        portal = object->AddComponent<CombatPortal>();
        area = w.world.CreateGameObject("PortalArea", &object->transform())->AddComponent<InteractionArea>();
        portal->interactionArea = area;
        object->SetActive(true);
    }
    bool Open() const { return area->gameObject().activeSelf(); }
    // The stored index is one ahead of the wins: three wins are stored as 4.
    void WonBattles(int32_t count) { SaveController::General().scenarioIndex = count + 1; }

    CombatPortal* portal = nullptr;
    InteractionArea* area = nullptr;
};

TEST_F(BattleGate, WithNoObjectiveRunningTheGateIsOpen) {
    WonBattles(9);
    portal->CheckUnlockConditionMet();
    EXPECT_TRUE(Open());
}

struct GateCase {
    const char* name;
    int32_t won;
    bool open;
};

class LevelObjectiveGate : public BattleGate, public ::testing::WithParamInterface<GateCase> {};

// Level 4 needs 435 experience: 140, 155 and 170 make it in three battles.
const GateCase kGateCases[] = {
    {"NoWins", 0, true},
    {"OneWin", 1, true},
    {"TwoWins", 2, true},
    {"ThreeWins", 3, false},
};

// Two wins add up to 140 + 155 = 295, short of 435, so the gate is open; a third makes 465 and
// closes it.
TEST_P(LevelObjectiveGate, ALevelObjectiveKeepsTheGateOpenWhileItNeedsBattles) {
    WonBattles(GetParam().won);
    StartOnly(Reach("reach_level_4", 4));
    EXPECT_EQ(Open(), GetParam().open);
}

INSTANTIATE_TEST_SUITE_P(Wins, LevelObjectiveGate, ::testing::ValuesIn(kGateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleGate, TheGateChangesOnlyWhenTheNextObjectiveStarts) {
    WonBattles(2);
    UseList({Reach("reach_level_4", 4), Gain("gather_wood", Resource::Type::Wood, 5)});
    ASSERT_TRUE(controller->TryStartNextObjective());
    EXPECT_TRUE(Open());
    WonBattles(3);
    EXPECT_TRUE(Open()) << "nothing asks before the next objective";
    portal->CheckUnlockConditionMet();
    EXPECT_FALSE(Open());
}

TEST_F(BattleGate, AnyOtherObjectiveClosesTheGate) {
    StartOnly(Gain("gather_wood", Resource::Type::Wood, 5));
    EXPECT_FALSE(Open());
}

TEST_F(BattleGate, AtTheHighestLevelTheGateIsOpenWhateverRuns) {
    // The level decides before the objective does: the same wood objective closes the gate in the
    // previous test.
    Player().level = 12;
    StartOnly(Gain("gather_wood", Resource::Type::Wood, 5));
    EXPECT_TRUE(Open());
}

TEST_F(BattleGate, ATargetPastAShorterRemoteTableUsesItsLastLevel) {
    // The last of the three entries, 435, is the cost of level 4. Target 40 falls back to it, so
    // 295 experience leaves the gate open and 465 closes it.
    HalvaneSpace::HalvaneManager::remoteConfig.level_xp_requirements = "[90,255,435]";
    WonBattles(2);
    StartOnly(Reach("reach_level_40", 40));
    EXPECT_TRUE(Open()) << "level 4 of the table needs a third battle";
    WonBattles(3);
    portal->CheckUnlockConditionMet();
    EXPECT_FALSE(Open());
}

TEST_F(BattleGate, TheGatePointsAtItsArea) {
    area->transform().SetPosition({4, 0, -7});
    EXPECT_EQ(portal->GetPointerTarget(), (Engine::Vector3{4, 0, -7}));
    EXPECT_EQ(portal->GetTarget(), &area->transform());
    EXPECT_TRUE(portal->GetPointerIcon().empty());
}

} // namespace
