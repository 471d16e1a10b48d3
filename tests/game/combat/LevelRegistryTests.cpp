/*
 * Checks how a level is taken over by the controller and how units are created, ordered, placed in
 * formation and dropped from the lists. SetLevel finds areas and towers beneath the level and ties
 * them to two team records held by the strategy manager. CreateUnit then attaches a unit to one of
 * those teams and has the team's area hand out its cells again. Three fixtures share the level
 * builder: the plain one enters no scene, the battle one enters the combat scene and sets a level,
 * and the base one leaves the scene to its test. The scene matters because outside the battle a
 * created unit gets a team record of its own.
 */
#include "tests/game/combat/LevelFixture.h"

#include "game/base/buildings/BaseManager.h"

namespace {

using namespace CombatTesting;

class LevelRegistry : public LevelFixture {
protected:
    // A level under the battle object with the given areas and main buildings (team per entry).
    Level* MakeLevel(std::vector<int32_t> areaTeams, std::vector<int32_t> buildingTeams) {
        Engine::GameObject* root = w.world.CreateGameObject("Level");
        // Everything built below hangs under this root, which is where SetLevel looks for it.
        root->transform().SetParent(&controller->transform(), false);
        Level* level = root->AddComponent<Level>();
        // Areas stand one unit apart along z, and the index in the member list matches the order
        // of the teams passed in.
        for (size_t i = 0; i < areaTeams.size(); ++i)
            areas.push_back(MakeArea(&root->transform(), areaTeams[i], {0, 0, static_cast<float>(i)}));
        for (int32_t team : buildingTeams)
            buildings.push_back(MakeTower<MainBuildingUnit>(team, 500, 3, &root->transform()));
        return level;
    }

    // Both lists keep growing over all MakeLevel calls in a test, so the indices match the
    // arguments only for the first level.
    std::vector<UnitArea*> areas;
    std::vector<MainBuildingUnit*> buildings;
};

// Repeated teams show that a later entry replaces an earlier one: areas 1 and 3 belong to team 0,
// so 3 wins. Area 4, with team 2, takes the enemy side from area 2.
TEST_F(LevelRegistry, SetLevelTakesTheLastAreaAndBuildingOfEachSide) {
    MakeBattle();
    Level* level = MakeLevel({1, 0, 1, 0, 2}, {0, 1, 1});
    // Added under the level before SetLevel, which gathers the towers at the moment it is called.
    TowerUnit* tower = MakeTower(1, 200, 3, &level->transform());
    controller->SetLevel(level);

    auto player = strategy->GetTeam(0);
    auto enemy = strategy->GetTeam(1);
    ASSERT_TRUE(player && enemy);
    EXPECT_EQ(player->unitArea.Get(), areas[3]);
    EXPECT_EQ(enemy->unitArea.Get(), areas[4]) << "any team but 0 counts as the enemy's";
    EXPECT_EQ(player->mainBuilding.Get(), buildings[0]);
    EXPECT_EQ(enemy->mainBuilding.Get(), buildings[2]);
    EXPECT_EQ(player->enemy.lock(), enemy);
    EXPECT_EQ(enemy->enemy.lock(), player);
    EXPECT_EQ(controller->GetLevel(), level);

    // The three main buildings count as towers as well, and the plain tower, the last child, comes
    // fourth.
    ASSERT_EQ(controller->Towers().size(), 4u);
    EXPECT_EQ(controller->Towers()[3].Get(), tower);
    for (const auto& t : controller->Towers()) {
        EXPECT_TRUE(t->IsAvailable()) << "initialised from its data";
        EXPECT_EQ(t->Team(), strategy->GetTeam(t->team));
    }

    // Towers are not in the unit list: team orders never reach them.
    strategy->SetOrders(1, StrategyManager::Orders::Attack);
    // The Attack order to team 1 left this tower of team 1 at Defend.
    EXPECT_EQ(tower->Orders(), StrategyManager::Orders::Defend);
    EXPECT_TRUE(tower->ShouldIgnoreTeamOrders());
}

// Both sides have an area here, so the missing building alone is under test; the one building made
// belongs to team 1.
TEST_F(LevelRegistry, ALevelWithoutAPlayerBuildingLeavesTeamZeroWithoutOne) {
    MakeBattle();
    controller->SetLevel(MakeLevel({0, 1}, {1}));
    EXPECT_FALSE(strategy->GetTeam(0)->mainBuilding);
    EXPECT_EQ(strategy->GetTeam(1)->mainBuilding.Get(), buildings[0]);
}

// The timer starts at 0.15, so one update of 0.5 gives 0.65. A tower that still reads 0.15 was not
// ticked, which is how both the early call and the fallen tower are checked.
TEST_F(LevelRegistry, GameUpdateWaitsForALevelThenTicksTheStandingTowers) {
    MakeBattle();
    controller->Init();
    Level* level = MakeLevel({0, 1}, {});
    TowerUnit* standing = MakeTower(1, 100, 0, &level->transform());
    TowerUnit* fallen = MakeTower(1, 100, 0, &level->transform());
    // The level object exists by now but has not been handed to the controller, so this update
    // must do nothing.
    controller->GameUpdate(0.5f);
    EXPECT_FLOAT_EQ(standing->SecondsSinceLastDamage(), 0.15f) << "nothing before a level";

    controller->SetLevel(level);
    fallen->ForceKill();
    // Less than the coming step, 0.3 against 0.5, so plain subtraction would end at -0.2.
    controller->State()->SetCheckTimer(0.3f);
    controller->GameUpdate(0.5f);
    EXPECT_FLOAT_EQ(standing->SecondsSinceLastDamage(), 0.65f);
    EXPECT_FLOAT_EQ(fallen->SecondsSinceLastDamage(), 0.15f);
    EXPECT_FLOAT_EQ(controller->State()->CheckTimer(), 0.0f) << "lowered down to 0";
}

// Puts both sides on the field in the combat scene, with one area and one main building each and
// no units yet.
class BattleUnits : public LevelRegistry {
protected:
    void SetUp() override {
        // The scene name is what makes CreateUnit use the battle's teams, and loading comes first
        // so that the battle object is not swept away with the old scene.
        EnterScene("__CombatScene");
        MakeBattle();
        Level* level = MakeLevel({0, 1}, {0, 1});
        // The areas are moved before the level is set and the world steps, so they start at their
        // final places 20 apart.
        areas[0]->transform().SetPosition({0, 0, -10});
        areas[1]->transform().SetPosition({0, 0, 10});
        controller->SetLevel(level);
        w.Step(); // the areas start and count their cells
        GameEvents::OnUnitCreated.Add([this](Unit*) { ++created; });
    }
    // Units get Defend orders and start at the origin unless told otherwise; the result is null
    // for an id that the map does not hold.
    AIUnit* Create(int32_t team, const std::string& id = "skeleton", Engine::Vector3 at = {}) {
        return controller->CreateUnit(team, id, at, StrategyManager::Orders::Defend,
                                      UnitBehaviourTree::BehaviourType::Unset);
    }
    static int Icons(Unit* unit) {
        return static_cast<int>(unit->GetComponentsInChildren<UnitStatusDisplay>(true).size());
    }
    // Meant for the player's units: enemies carry no icon, so there would be nothing to read from.
    static UnitStatusDisplay* Icon(Unit* unit) { return unit->GetComponentInChildren<UnitStatusDisplay>(true); }

    int created = 0;
};

// Starts the unit slightly off the walkable mesh and expects it to be moved back onto it, then
// checks what creation sets up besides: parent, team, lists, icon and cell.
TEST_F(BattleUnits, CreateUnitPlacesTheUnitOnTheMeshUnderTheController) {
    auto* ground = w.world.CreateGameObject("Ground")->AddComponent<Engine::NavGround>();
    ground->size = {20, 0, 20};
    Engine::NavWorld& nav = w.world.GetOrAddService<Engine::NavWorld>();
    nav.Scan();
    // The border is measured instead of assumed, since the mesh need not end exactly where the
    // ground does. The query starts beyond the ground, at x = 15, and returns the closest point on
    // the mesh. It has to follow the scan, which builds that mesh.
    const float edge = nav.NearestPoint({15, 0, 2}, 10.0f)->x;

    AIUnit* unit = Create(0, "skeleton", {edge + 0.4f, 0, 2});
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->transform().parent(), &controller->transform());
    EXPECT_NEAR(unit->transform().position().x, edge, 0.01f) << "0.4 m off the mesh, moved onto it";
    EXPECT_NEAR(unit->transform().position().z, 2.0f, 0.01f);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(unit->Team(), strategy->GetTeam(0));
    EXPECT_EQ(unit->UID(), "skeleton");
    EXPECT_EQ(controller->GetPlayerUnits(), std::vector<Unit*>{unit});
    EXPECT_TRUE(controller->GetEnemyUnits().empty());
    EXPECT_EQ(Icons(unit), 1);
    EXPECT_EQ(areas[0]->SlotOf(unit), 0) << "its team's formation was recomputed";

    AIUnit* enemy = Create(1);
    EXPECT_EQ(Icons(enemy), 0) << "only the player's units show their orders";
    EXPECT_EQ(controller->GetEnemyUnits(), std::vector<Unit*>{enemy});
    EXPECT_EQ(controller->Units().size(), 2u);
}

// The failure comes before the unit is announced or listed, so neither the event count nor the
// controller's list changes.
TEST_F(BattleUnits, AnUnknownIdIsLoggedAndSkipped) {
    EXPECT_EQ(Create(0, "dragon"), nullptr);
    EXPECT_TRUE(w.log->Contains("no unit data for id \"dragon\""));
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(controller->Units().empty());
}

// Covers who hears an order and how long the icon lives. One of the two player units ignores team
// orders, yet it still takes the new orders and shows the icon.
TEST_F(BattleUnits, AttackOrdersShowTheIconOnceOnTheTeamsUnits) {
    std::vector<AIUnit*> own = {Create(0), Create(0)};
    AIUnit* enemy = Create(1);
    own[1]->SetIgnoreTeamOrders(true);
    int shown = 0;
    for (AIUnit* unit : own) unit->onStatusChanged.Add([&shown](UnitStatusDisplay::Status) { ++shown; });

    strategy->SetOrders(0, StrategyManager::Orders::Attack);
    EXPECT_EQ(shown, 2) << "units ignoring team orders are told too";
    for (AIUnit* unit : own) {
        EXPECT_EQ(unit->Orders(), StrategyManager::Orders::Attack);
        EXPECT_EQ(Icon(unit)->CurrentStatus(), UnitStatusDisplay::Status::Attack);
        EXPECT_EQ(Icon(unit)->renderer->sprite, "Status_Attack");
        EXPECT_TRUE(Icon(unit)->renderer->enabled());
    }
    EXPECT_EQ(enemy->Orders(), StrategyManager::Orders::Defend);

    // The icon pops in and stays; the same orders again start nothing new.
    Engine::SpriteRenderer* sprite = Icon(own[0])->renderer.Get();
    EXPECT_FLOAT_EQ(sprite->transform().localScale().x, 0.0f);
    w.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(sprite->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
    // Given half a second in. A restart would put the scale back to 0, and the icon would then
    // last until 2.0 s instead of 1.5 s.
    strategy->SetOrders(0, StrategyManager::Orders::Attack);
    EXPECT_FLOAT_EQ(sprite->transform().localScale().x, 1.0f);
    // It fades out and hides 1.5 s after it began.
    w.StepSeconds(0.9f);
    // Now 1.4 s after the order, just before the end; the next step brings it to 1.6 s, just past
    // it.
    EXPECT_TRUE(sprite->enabled());
    w.StepSeconds(0.2f);
    EXPECT_FALSE(sprite->enabled());
}

TEST_F(BattleUnits, TheLoadedGameBringsTheScenarioAndTheIconBindsOnce) {
    EXPECT_EQ(strategy->GetScenarioPlayer(), nullptr);
    GameEvents::OnGameLoaded.Invoke();
    EXPECT_NE(strategy->GetScenarioPlayer(), nullptr);

    AIUnit* unit = Create(0);
    EXPECT_EQ(unit->onStatusChanged.Count(), 1u);
    // Creation has already bound the icon, so a second Init must not add another listener, which
    // would handle each change twice.
    Icon(unit)->Init(unit);
    EXPECT_EQ(unit->onStatusChanged.Count(), 1u);
    // If the listener stayed behind, the next status change would call into a destroyed icon.
    w.world.Destroy(&Icon(unit)->gameObject());
    w.Step();
    EXPECT_EQ(unit->onStatusChanged.Count(), 0u) << "unbound when destroyed";
}

// Both units have Defend orders at first, and the answer still differs: the enemy may engage while
// the player's unit may not until its team is told to attack.
TEST_F(BattleUnits, TheTeamRecordDecidesWhoEngages) {
    AIUnit* own = Create(0);
    AIUnit* enemy = Create(1);
    EXPECT_FALSE(own->Team()->CanEngage(own, enemy));
    EXPECT_TRUE(enemy->Team()->CanEngage(enemy, own));
    strategy->SetOrders(0, StrategyManager::Orders::Attack);
    EXPECT_TRUE(own->Team()->CanEngage(own, enemy));
}

// The per-team list leaves a dead unit out right away, but Units() keeps it until the next
// GameUpdate. Code that walks Units() in between has to expect dead entries.
TEST_F(BattleUnits, KilledUnitsLeaveTheListAtTheNextUpdate) {
    AIUnit* first = Create(0);
    AIUnit* second = Create(0);
    first->ForceKill();
    controller->KillUnit(first);
    EXPECT_EQ(controller->GetPlayerUnits(), std::vector<Unit*>{second}) << "at once";
    EXPECT_EQ(controller->Units().size(), 2u);
    controller->GameUpdate(0.1f);
    ASSERT_EQ(controller->Units().size(), 1u);
    EXPECT_EQ(controller->Units()[0].Get(), second);
}

// Cells are handed out again after each creation or death, by row order first and then by age. The
// archer is created before the skeletons and still ends up behind them.
TEST_F(BattleUnits, TheFormationFillsByOrderAndPassesADeadUnitsCellOn) {
    UnitArea* area = areas[0];
    EXPECT_EQ(area->GetPositionCount(), 6);
    AIUnit* archer = Create(0, "archer");
    std::vector<AIUnit*> skeletons = {Create(0), Create(0), Create(0)};
    // Front row (cells 0..2) for skeletons, the back row for the archer.
    EXPECT_EQ(area->SlotOf(skeletons[0]), 0);
    EXPECT_EQ(area->SlotOf(skeletons[1]), 1);
    EXPECT_EQ(area->SlotOf(skeletons[2]), 2);
    EXPECT_EQ(area->SlotOf(archer), 3);

    // A full row sends the unit on to the next one, and lower orders choose first.
    AIUnit* fourth = Create(0);
    // Cells 0 to 2 are taken, so the fourth skeleton moves on to cell 3 in the back row. Its lower
    // order lets it choose before the archer, which is pushed to 4.
    EXPECT_EQ(area->SlotOf(fourth), 3);
    EXPECT_EQ(area->SlotOf(archer), 4);
    skeletons[1]->ForceKill();
    // The dead unit loses its cell and those behind close up: cell 2 moves to 1, 3 to 2, and the
    // archer returns from 4 to 3.
    EXPECT_EQ(area->SlotOf(skeletons[1]), -1);
    EXPECT_EQ(area->SlotOf(skeletons[2]), 1);
    EXPECT_EQ(area->SlotOf(fourth), 2);
    EXPECT_EQ(area->SlotOf(archer), 3);

    // In the battle scene rows count from the back: row 0 is the area's far side.
    const UnitGridData& grid = *area->Grid();
    // The same grid offset is added for the player and subtracted for the enemy below, which turns
    // the two front rows to face each other.
    EXPECT_EQ(area->GetPointForUnit(skeletons[0]),
              area->transform().position() + grid.GetPositionInGrid(0, false, true));
    AIUnit* enemy = Create(1);
    EXPECT_EQ(areas[1]->GetPointForUnit(enemy),
              areas[1]->transform().position() - grid.GetPositionInGrid(0, false, true))
        << "the enemy's formation is mirrored";
    EXPECT_EQ(area->SlotOf(enemy), -1) << "other teams' units stay out";
}

// Six units fill the grid and the seventh gets -1. Its waiting point is drawn at random in a ring
// 0.5 to 3 wide around a spot 5 ahead of the area, and is then kept until the formation changes.
TEST_F(BattleUnits, AUnitWithoutACellWaitsAheadOfTheAreaAtOnePoint) {
    for (int i = 0; i < 6; ++i) Create(0);
    AIUnit* extra = Create(0);
    UnitArea* area = areas[0];
    ASSERT_EQ(area->SlotOf(extra), -1);
    const Engine::Vector3 point = area->GetPointForUnit(extra);
    const Engine::Vector3 ahead = area->transform().position() + Engine::Vector3::forward() * 5.0f;
    const float ring = Engine::Vector2::Distance({point.x, point.z}, {ahead.x, ahead.z});
    EXPECT_GE(ring, 0.5f);
    EXPECT_LE(ring, 3.0f);
    EXPECT_FLOAT_EQ(point.y, ahead.y);
    // A new draw on each call would send the waiting unit wandering.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(area->GetPointForUnit(extra), point) << "asked again";
    area->Reorganize(extra);
    EXPECT_NE(area->GetPointForUnit(extra), point) << "drawn again for the new formation";

    // Enemies wait behind theirs.
    for (int i = 0; i < 7; ++i) Create(1);
    // The last of seven enemies is the one left without a cell.
    Unit* lastEnemy = controller->GetEnemyUnits().back();
    const Engine::Vector3 behind = areas[1]->transform().position() - Engine::Vector3::forward() * 5.0f;
    const Engine::Vector3 enemyPoint = areas[1]->GetPointForUnit(lastEnemy);
    EXPECT_LE(Engine::Vector2::Distance({enemyPoint.x, enemyPoint.z}, {behind.x, behind.z}), 3.0f);
}

// Units past the sixth get no cell however many there are. The first three hold the front row in
// order of creation, and the other three cells are in the back row, where surplus skeletons go.
TEST_F(BattleUnits, AThousandUnitsTakeTheSameCellsAsTheFirstSix) {
    for (int i = 0; i < 1000; ++i) Create(0);
    const auto& units = controller->Units();
    int placed = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const int32_t slot = areas[0]->SlotOf(units[i].Get());
        if (i < 3) {
            EXPECT_EQ(slot, static_cast<int32_t>(i));
        }
        if (slot >= 0) ++placed;
    }
    EXPECT_EQ(placed, 6);
}

// Skips the battle set-up so that the test can enter another scene before anything is built.
class BaseUnits : public LevelRegistry {};

TEST_F(BaseUnits, ElsewhereARecruitStandsInTheBasesAreaWithoutAMainBuilding) {
    EnterScene("__BaseScene");
    MakeBattle();
    Engine::GameObject* baseObject = w.world.CreateGameObject("Base");
    auto* base = baseObject->AddComponent<BaseManager>();
    // Placed under the base object before Init, so that the base has its area by the time a
    // recruit needs it.
    UnitArea* baseArea = MakeArea(&baseObject->transform(), 0, {});
    base->Init();
    The::BaseManager = base;
    // The level brings a team 0 with its own area and main building, so the recruit could be given
    // those by mistake.
    controller->SetLevel(MakeLevel({0, 1}, {0, 1}));

    // Team 1 is asked for and team 0 expected: outside the battle a recruit belongs to the player.
    // Its record is separate from the strategy manager's team 0, and points at the base's area.
    AIUnit* recruit = controller->CreateUnit(1, "skeleton", {}, StrategyManager::Orders::Defend,
                                             UnitBehaviourTree::BehaviourType::Unset);
    ASSERT_NE(recruit, nullptr);
    EXPECT_EQ(recruit->GetTeamId(), 0);
    EXPECT_NE(recruit->Team(), strategy->GetTeam(0));
    EXPECT_EQ(recruit->Team()->unitArea.Get(), baseArea);
    EXPECT_FALSE(recruit->Team()->mainBuilding);
}

} // namespace
