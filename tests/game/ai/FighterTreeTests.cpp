/*
 * Pins down when a fighter moves, turns, waits or attacks, by counting destination changes on the
 * fixture's agent and by comparing positions and angles. Some tests tick a unit through its whole
 * tree; others build a single behaviour node around the unit and evaluate it directly, which
 * leaves out the rest of the tree. A new unit stays idle for its first 61 ticks, so many tests
 * begin with 61 or 62 of them. Targets are offered through SuggestedTarget and taken up when the
 * unit's combat component updates.
 */
#include <cmath>
#include <limits>

#include "engine/core/Quaternion.h"
#include "game/ai/DefendBaseBehaviour.h"
#include "game/ai/GoToTargetBehaviour.h"
#include "game/ai/GuardBehaviour.h"
#include "game/ai/JustSummonedBehaviour.h"
#include "game/ai/MoveToAttackBaseBehaviour.h"
#include "game/ai/StateCheckBehaviour.h"
#include "tests/game/ai/AIFixture.h"

namespace {

using namespace AITesting;
using Orders = StrategyManager::Orders;
using State = AIBehaviour::Node::State;

// The angle in degrees between where the unit looks and a direction. It has no sign, so 90 may
// mean either side.
float AngleTo(const AIUnit* unit, Engine::Vector3 facing) {
    return Engine::Quaternion::Angle(unit->transform().rotation(), Engine::Quaternion::LookRotation(facing));
}

// Exact on purpose: it suits points that are handed on unchanged, not points that were computed on
// the way.
bool SamePoint(Engine::Vector3 a, Engine::Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Sixty float steps of 1/60 add up to slightly less than 1, so the 61st tick still falls within
// the first second and the 62nd is the first to fail.
TEST(JustSummonedBehaviour, SucceedsForTheFirst61TicksAt60FramesASecond) {
    JustSummonedBehaviour node;
    for (int tick = 1; tick <= 61; ++tick) ASSERT_EQ(node.Evaluate(1.0f / 60.0f), State::Success) << tick;
    EXPECT_EQ(node.Evaluate(1.0f / 60.0f), State::Failure);
    // Failure has to be stored as well as returned.
    EXPECT_EQ(node.state, State::Failure);
}

class FighterTree : public AIFixture {};

// A team 1 unit marches on the building of team 0, hence the Player territory. Checking the count
// at 61 and again at 62 ticks fixes the start to one exact tick.
TEST_F(FighterTree, ANewAttackerFirstSendsItsMarchOnTick62) {
    MainBuildingUnit* building = GiveMainBuilding(0, {0, 0, -30});
    Link(0, 1);
    AIFighter* unit = Make(1, {0, 0, 0}, Orders::Attack);
    Tick(unit, 61);
    EXPECT_EQ(AgentOf(unit)->destinationChanges, 0);
    Tick(unit);
    EXPECT_EQ(AgentOf(unit)->destinationChanges, 1);
    EXPECT_TRUE(SamePoint(AgentOf(unit)->destination(), building->GetPosition(CharacterBody::Bone::Root)));
    EXPECT_EQ(unit->DestinationTerritory(), StrategyManager::Territory::Player);
}

TEST_F(FighterTree, TheMarchOnTheEnemyBuildingIsSentOnceWithTheLongestRangeAsStop) {
    MainBuildingUnit* building = GiveMainBuilding(1, {0, 0, 40});
    Link(0, 1);
    AIFighter* unit = Make(0, {0, 0, 0}, Orders::Attack);
    unit->Combat()->AddAbility("short", Melee(1.5f));
    unit->Combat()->AddAbility("long", Melee(6.0f));
    // Tick 62 sends the march; the 120 ticks after it would raise the count if the node sent the
    // destination again while walking.
    Tick(unit, 62 + 120);
    EXPECT_EQ(AgentOf(unit)->destinationChanges, 1);
    EXPECT_TRUE(SamePoint(AgentOf(unit)->destination(), building->GetPosition(CharacterBody::Bone::Root)));
    // The larger of 1.5 and 6 is used whole, whereas the chase of a target takes 0.2 off.
    EXPECT_EQ(AgentOf(unit)->endReachedDistance, 6.0f);
    EXPECT_TRUE(unit->IsMoving());
}

struct MissingEnemyCase {
    const char* name;
    bool enemyTeam;
    bool mainBuilding;
};

class MissingEnemy : public AIFixture, public testing::WithParamInterface<MissingEnemyCase> {};

const MissingEnemyCase kMissingEnemyCases[] = {
    {"NoEnemyTeam", false, false},
    {"EnemyWithoutMainBuilding", true, false},
};

TEST_P(MissingEnemy, AnAttackerHasNothingToMarchOnAndSendsNothing) {
    // Linking makes the two teams each other's enemies; without it the attacker has no team to
    // look for.
    if (GetParam().enemyTeam) Link(0, 1);
    if (GetParam().mainBuilding) GiveMainBuilding(0, {0, 0, -30});
    AIFighter* unit = Make(1, {0, 0, 0}, Orders::Attack);
    MoveToAttackBaseBehaviour node(unit);
    // Evaluated directly, the node answers at once, without the idle first second of the whole
    // tree.
    EXPECT_EQ(node.Evaluate(Dt), State::Failure);
    Tick(unit, 62 + 120);
    EXPECT_EQ(AgentOf(unit)->destinationChanges, 0);
    // Failure at the root means that no branch found anything to do once the idle time was over.
    EXPECT_EQ(unit->BehaviourTree()->Root()->state, State::Failure);
}

INSTANTIATE_TEST_SUITE_P(Table, MissingEnemy, testing::ValuesIn(kMissingEnemyCases),
                         [](const testing::TestParamInfo<MissingEnemyCase>& info) { return info.param.name; });

struct FirstTickCase {
    const char* name;
    Orders orders;
    bool pathKept;
};

class FirstTick : public AIFixture, public testing::WithParamInterface<FirstTickCase> {};

const FirstTickCase kFirstTickCases[] = {
    {"AttackOrdersClearThePath", Orders::Attack, false},
    {"DefendOrdersKeepIt", Orders::Defend, true},
};

// Attack differs from the stored Defend, so the first tick treats it as a change of orders and
// drops the path. Under Defend nothing has changed and the path stays.
TEST_P(FirstTick, TheStoredOrderStartsAsDefend) {
    AIFighter* unit = Make(0, {0, 0, 0}, GetParam().orders);
    // Set by hand, as the tree itself sends nothing during the first tick.
    AgentOf(unit)->SetDestination({0, 0, 10});
    unit->GameUpdate(Dt);
    EXPECT_EQ(AgentOf(unit)->hasPath(), GetParam().pathKept);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstTick, testing::ValuesIn(kFirstTickCases),
                         [](const testing::TestParamInfo<FirstTickCase>& info) { return info.param.name; });

TEST_F(FighterTree, ANewUnitNeitherMovesNorTurnsDuringItsFirstSecond) {
    CombatInstance::combatInitiated = true;
    AIFighter* unit = Make(1, {0, 0, 0}, Orders::Attack);
    unit->Combat()->AddAbility("strike", Melee(1.5f));
    AIFighter* target = Make(0, {3, 0, 6}, Orders::Defend);
    // The target is offered from the start, so the idle time alone holds the unit back: no path
    // after 61 ticks, a path after the 62nd.
    unit->Combat()->SuggestedTarget = target;
    Tick(unit, 61);
    EXPECT_FALSE(AgentOf(unit)->hasPath());
    EXPECT_TRUE(SamePoint(unit->transform().position(), {0, 0, 0}));
    Tick(unit);
    EXPECT_TRUE(AgentOf(unit)->hasPath());
}

TEST_F(FighterTree, AStunnedUnitDropsItsPathAndNeitherAttacksNorMoves) {
    CombatInstance::combatInitiated = true;
    AIFighter* unit = Make(1, {0, 0, 0}, Orders::Attack);
    unit->Combat()->AddAbility("strike", Melee(1.5f));
    AIFighter* target = Make(0, {0, 0, 2}, Orders::Defend);
    Tick(unit, 62);
    // Lasts 30 s, far more than the 120 ticks, or 2 s, watched below. It is applied after the idle
    // time, which would otherwise explain the standing still.
    unit->ApplyStatusEffect(CombatTesting::Status({EffectType::Stun}, 1.0f, StatOperation::Additive, 30.0f));
    unit->Combat()->SuggestedTarget = target;
    // Gives the stun a path to drop; without it the hasPath check would hold anyway.
    AgentOf(unit)->SetDestination({10, 0, 0});
    // Rotation and health are noted just before the stunned ticks, so any turn or hit during them
    // shows.
    const Engine::Quaternion facing = unit->transform().rotation();
    const int32_t health = target->Health();

    Tick(unit, 120);
    EXPECT_FALSE(AgentOf(unit)->hasPath());
    EXPECT_TRUE(SamePoint(unit->transform().position(), {0, 0, 0}));
    EXPECT_EQ(Engine::Quaternion::Angle(unit->transform().rotation(), facing), 0.0f);
    EXPECT_EQ(target->Health(), health);
}

class EnemyChase : public AIFixture, public testing::WithParamInterface<Orders> {};

// Orders make no difference to a team 1 unit with a target: under Defend it leaves its place too,
// unlike the player's defender in the test below.
TEST_P(EnemyChase, AnEnemyChasesAndHitsItsTargetUnderAnyOrders) {
    CombatInstance::combatInitiated = true;
    AIFighter* unit = Make(1, {0, 0, 0}, GetParam());
    unit->Combat()->AddAbility("strike", Melee(1.5f));
    AIFighter* target = Make(0, {0, 0, 10}, Orders::Defend);
    unit->Combat()->SuggestedTarget = target;
    Tick(unit, 63);
    EXPECT_TRUE(SamePoint(AgentOf(unit)->destination(), {0, 0, 10}));
    // 1.3 lies within the reach of 1.5, so a unit that has stopped can still strike.
    EXPECT_FLOAT_EQ(AgentOf(unit)->endReachedDistance, 1.5f - 0.2f);

    // In these 5 s it has to walk about 8.7 units, from 10 down to its stop distance, and land at
    // least one hit.
    Tick(unit, 300);
    EXPECT_LT(target->Health(), 100);
    EXPECT_FALSE(unit->IsMoving());
    // The target stands straight ahead along z, so facing it means facing forward.
    EXPECT_LT(AngleTo(unit, Engine::Vector3::forward()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyChase, testing::Values(Orders::Defend, Orders::Attack),
                         [](const testing::TestParamInfo<Orders>& info) {
                             return info.param == Orders::Defend ? "Defend" : "Attack";
                         });

TEST_F(FighterTree, APlayerDefenderWalksBackToItsSlotEvenWithATargetNear) {
    CombatInstance::combatInitiated = true;
    AIFighter* unit = Make(0, {0, 0, 0}, Orders::Defend);
    unit->Combat()->AddAbility("strike", Melee(1.5f));
    AIFighter* enemy = Make(1, {0, 0, 5}, Orders::Defend);
    Tick(unit, 62);
    // Now 1 away from the enemy at z 5 and inside its reach of 1.5; going home must win over a
    // target that could be hit at once.
    unit->transform().SetPosition({0, 0, 4});
    unit->Combat()->SuggestedTarget = enemy;
    Tick(unit);
    // Without this check, a unit that never took the target would pass the rest for the wrong
    // reason.
    ASSERT_TRUE(unit->Combat()->HasTarget());
    EXPECT_EQ(unit->DestinationTerritory(), StrategyManager::Territory::Player);
    // The slot's destination lies a little off the spawn point, between 0.01 and 0.15 away, so it
    // is compared by distance and not as an exact point.
    const Engine::Vector3 offset = AgentOf(unit)->destination() - unit->GetSpawnedAtPoint();
    EXPECT_LE(offset.magnitude(), 0.15f);
    EXPECT_GE(offset.magnitude(), 0.01f);
    EXPECT_EQ(AgentOf(unit)->endReachedDistance, 0.1f);
    Tick(unit, 120);
    // Untouched health shows that the walk home left no room for a strike on the way.
    EXPECT_EQ(enemy->Health(), 100);
}

struct ChaseStopCase {
    const char* name;
    std::vector<float> ranges;
    float stop;
};

class ChaseStop : public AIFixture, public testing::WithParamInterface<ChaseStopCase> {};

// The "fifth" is a fixed 0.2 units, not a share of the range: 6 gives 5.8, not 4.8. With no
// abilities the search for a maximum keeps its starting value, and taking 0.2 off so large a
// number changes nothing.
const ChaseStopCase kChaseStopCases[] = {
    {"LargestRangeLessAFifth", {1.5f, 6.0f}, 6.0f - 0.2f},
    // The lowest float, not the smallest positive one: a stop distance no walk ever reaches.
    {"NoAbilitiesWalkOntoTheTarget", {}, std::numeric_limits<float>::lowest() - 0.2f},
};

TEST_P(ChaseStop, TheChaseStopsShortOfTheLongestReach) {
    AIFighter* unit = Make(1, {0, 0, 0}, Orders::Attack);
    for (size_t i = 0; i < GetParam().ranges.size(); ++i)
        unit->Combat()->AddAbility("a" + std::to_string(i), Melee(GetParam().ranges[i]));
    AIFighter* target = Make(0, {0, 0, 20}, Orders::Defend);
    unit->Combat()->SuggestedTarget = target;
    // Makes the suggestion the actual target; the node evaluated below chases that one.
    unit->Combat()->GameUpdate(Dt);
    GoToTargetBehaviour node(unit);
    EXPECT_EQ(node.Evaluate(Dt), State::Running);
    EXPECT_EQ(AgentOf(unit)->endReachedDistance, GetParam().stop);
    // Standing on the target: only a real stop distance counts as arrived.
    unit->transform().SetPosition({0, 0, 20});
    // The distance is 0 here, which is within 5.8 but never below a negative stop distance, so the
    // row without abilities does not count as arrived.
    EXPECT_EQ(AgentOf(unit)->reachedEndOfPath(), !GetParam().ranges.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ChaseStop, testing::ValuesIn(kChaseStopCases),
                         [](const testing::TestParamInfo<ChaseStopCase>& info) { return info.param.name; });

// A damage of 0 means the unit is not hurt at all; fits is the expected answer.
struct FitsCase {
    const char* name;
    Orders orders;
    ApplyCondition condition;
    float maxHealth;
    float damage;
    bool fits;
};

class Fits : public AIFixture, public testing::WithParamInterface<FitsCase> {};

// Health is whole while the maximum may have a fraction, so the maximum is rounded before the two
// are compared. 99.5 becomes 100, and a unit with 99 left is hurt; cut down to 99 it would pass as
// full. 100.5 becomes 100, so a unit with 100 is full; rounded up to 101 it would pass as hurt.
const FitsCase kFitsCases[] = {
    {"DefendingNonEngagedUnderDefend", Orders::Defend, ApplyCondition::DefendingNonEngaged, 100.0f, 0.0f, true},
    {"DefendingNonEngagedUnderAttack", Orders::Attack, ApplyCondition::DefendingNonEngaged, 100.0f, 0.0f, false},
    {"HurtBelowARoundedUpMaximum", Orders::Defend, ApplyCondition::DefendingNonEngagedNonFullHealth, 99.5f, 1.0f,
     true},
    {"FullAtARoundedDownMaximum", Orders::Defend, ApplyCondition::DefendingNonEngagedNonFullHealth, 100.5f, 0.0f,
     false},
    {"HurtButUnderAttackOrders", Orders::Attack, ApplyCondition::DefendingNonEngagedNonFullHealth, 99.5f, 1.0f,
     false},
};

TEST_P(Fits, ConditionsReadOrdersTargetAndRoundedMaximum) {
    const FitsCase& c = GetParam();
    AIFighter* unit = Make(0, {0, 0, 0}, c.orders);
    unit->SetStatValue(EffectType::MaxHealth, c.maxHealth);
    if (c.damage > 0.0f) unit->ModifyHealth(-c.damage);
    EXPECT_EQ(unit->FitsCondition(c.condition), c.fits);
}

INSTANTIATE_TEST_SUITE_P(Table, Fits, testing::ValuesIn(kFitsCases),
                         [](const testing::TestParamInfo<FitsCase>& info) { return info.param.name; });

// The counterpart of the table's first row: same orders and condition, but a target makes the
// answer false.
TEST_F(FighterTree, AnEngagedDefenderDoesNotFitDefendingNonEngaged) {
    AIFighter* unit = Make(0, {0, 0, 0}, Orders::Defend);
    unit->Combat()->SuggestedTarget = Make(1, {0, 0, 2}, Orders::Defend);
    unit->Combat()->GameUpdate(Dt);
    ASSERT_TRUE(unit->Combat()->HasTarget());
    EXPECT_FALSE(unit->FitsCondition(ApplyCondition::DefendingNonEngaged));
}

TEST_F(FighterTree, ASlotlessDefenderKeepsItsWaitingPointUntilTheFormationChanges) {
    UnitArea* area = MakeArea(nullptr, 0, {0, 0, 0});
    TeamOf(0)->unitArea = area;
    auto data = FighterData();
    // No slot of the area goes by this name, so the defender gets a waiting point instead of a
    // place in the formation.
    data->assetName = "Nobody";
    AIFighter* unit = Make(0, {0, 0, 0}, Orders::Defend, data);
    // One change in all these ticks means the waiting point is chosen once and kept, not picked
    // anew on every tick.
    Tick(unit, 62 + 120);
    EXPECT_EQ(AgentOf(unit)->destinationChanges, 1);
    // A reorganised area makes the old point stale, and the very next tick sends one new
    // destination.
    area->Reorganize(unit);
    Tick(unit);
    EXPECT_EQ(AgentOf(unit)->destinationChanges, 2);
}

}  // namespace

namespace {

// pauseTicks counts the ticks that begin before a full second has been summed up. With 0.25 they
// begin at 0, 0.25, 0.5 and 0.75, which makes 4, and the fifth turns; with 0.5 they begin at 0 and
// 0.5, which makes 2.
struct PauseCase {
    const char* name;
    float dt;
    int pauseTicks;
};

class DefenderPause : public AIFixture, public testing::WithParamInterface<PauseCase> {};

// Float sums of the step: sixty 1/60 steps stay below 1, so the 61st still pauses.
const PauseCase kPauseCases[] = {
    {"SixtyFramesASecond", 1.0f / 60.0f, 61},
    {"QuarterSecondSteps", 0.25f, 4},
    {"HalfSecondSteps", 0.5f, 2},
};

// The pause depends on time but the turn does not: each turning tick adds 3 degrees whatever its
// delta, so every row needs 30 of them for 90 degrees.
TEST_P(DefenderPause, AtItsSlotItWaitsASecondThenTurnsThreeDegreesATickAndWaitsAgain) {
    const float dt = GetParam().dt;
    const int pause = GetParam().pauseTicks;
    AIFighter* unit = Make(0, {0, 0, 0}, Orders::Defend);
    unit->transform().SetRotation(Engine::Quaternion::LookRotation(Engine::Vector3::right()));
    DefendBaseBehaviour node(unit);
    ASSERT_EQ(node.Evaluate(dt), State::Running);
    ASSERT_EQ(AgentOf(unit)->destinationChanges, 1);
    // Puts the unit on its slot without the walk; the wait starts only once it has arrived.
    AgentOf(unit)->Teleport(AgentOf(unit)->destination(), false);
    ASSERT_FALSE(unit->IsMoving());

    // The first round turns from the right, the second from the left, so the turn has to work both
    // ways and the pause has to start over in between.
    for (int round = 0; round < 2; ++round) {
        const Engine::Quaternion start = unit->transform().rotation();
        const float startAngle = AngleTo(unit, Engine::Vector3::forward());
        for (int tick = 1; tick <= pause; ++tick) {
            EXPECT_EQ(node.Evaluate(dt), State::Running);
            ASSERT_EQ(Engine::Quaternion::Angle(unit->transform().rotation(), start), 0.0f) << "pause tick " << tick;
        }
        // The first tick past the pause already turns: 90 degrees become 87.
        node.Evaluate(dt);
        EXPECT_NEAR(AngleTo(unit, Engine::Vector3::forward()), startAngle - 3.0f, 1e-3f);
        // Ticks 2 to 29 leave 3 degrees, so the unit must not have arrived yet.
        for (int tick = 2; tick < 30; ++tick) node.Evaluate(dt);
        EXPECT_GT(AngleTo(unit, Engine::Vector3::forward()), 0.01f) << "29 turning ticks";
        node.Evaluate(dt);
        EXPECT_LE(AngleTo(unit, Engine::Vector3::forward()), 0.01f) << "30 turning ticks";
        // Facing the front: the next tick starts the pause again; turned away, it waits first.
        node.Evaluate(dt);
        // Turned away only after the tick that saw it facing the front. That tick is not part of
        // the next pause, which again takes its full number of ticks.
        unit->transform().SetRotation(Engine::Quaternion::LookRotation(Engine::Vector3::left()));
    }
    // Two rounds of waiting and turning must not send the unit to its slot again.
    EXPECT_EQ(AgentOf(unit)->destinationChanges, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, DefenderPause, testing::ValuesIn(kPauseCases),
                         [](const testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

// guard picks the node under test; facing is the front it should end on.
struct FacingCase {
    const char* name;
    const char* scene;
    int32_t team;
    bool guard;
    Engine::Vector3 facing;
};

class StandingFacing : public AIFixture, public testing::WithParamInterface<FacingCase> {};

// In these rows team 1 faces back everywhere. For team 0 the front depends on scene and node: a
// defender faces back in the base but forward in battle, while a guard faces forward in the base.
const FacingCase kFacingCases[] = {
    {"BaseDefenderOfThePlayerFacesBack", "__BaseScene", 0, false, Engine::Vector3::back()},
    {"BaseEnemyDefenderFacesBack", "__BaseScene", 1, false, Engine::Vector3::back()},
    {"BattleDefenderOfThePlayerFacesForward", "__CombatScene", 0, false, Engine::Vector3::forward()},
    {"BattleEnemyDefenderFacesBack", "__CombatScene", 1, false, Engine::Vector3::back()},
    {"BaseGuardOfThePlayerFacesForward", "__BaseScene", 0, true, Engine::Vector3::forward()},
    {"BaseEnemyGuardFacesBack", "__BaseScene", 1, true, Engine::Vector3::back()},
    {"BattleEnemyGuardFacesBack", "__CombatScene", 1, true, Engine::Vector3::back()},
};

TEST_P(StandingFacing, AStandingUnitEndsFacingItsFront) {
    const FacingCase& c = GetParam();
    // The scene helps decide the front, so it is entered before the unit and its node exist.
    EnterScene(c.scene);
    AIFighter* unit = Make(c.team, {0, 0, 0}, Orders::Defend);
    // Right is 90 degrees away from both forward and back, so the same tick count fits every row.
    unit->transform().SetRotation(Engine::Quaternion::LookRotation(Engine::Vector3::right()));
    std::unique_ptr<AIBehaviour::Node> node;
    // A guard stands where it is, whereas a defender is first sent to a slot and has to be put
    // there before its wait begins.
    if (c.guard) {
        node = std::make_unique<GuardBehaviour>(unit);
    } else {
        node = std::make_unique<DefendBaseBehaviour>(unit);
        node->Evaluate(Dt);
        AgentOf(unit)->Teleport(AgentOf(unit)->destination(), false);
    }
    // 61 ticks of waiting and 29 of turning leave 3 degrees; the next tick closes them.
    for (int tick = 0; tick < 61 + 29; ++tick) EXPECT_EQ(node->Evaluate(Dt), State::Running);
    EXPECT_GT(AngleTo(unit, c.facing), 0.01f);
    node->Evaluate(Dt);
    EXPECT_LE(AngleTo(unit, c.facing), 0.01f);
    EXPECT_FALSE(unit->IsMoving());
}

INSTANTIATE_TEST_SUITE_P(Table, StandingFacing, testing::ValuesIn(kFacingCases),
                         [](const testing::TestParamInfo<FacingCase>& info) { return info.param.name; });

}  // namespace
