/*
 * Drives a unit's targeting one update at a time and checks which target it holds, what its aggro
 * table contains and when its search for enemies runs. Units stand on the collider layer that the
 * search sees, and nothing moves unless a test moves it. Tests feed in aggro, a suggested target
 * or a new position, call GameUpdate by hand with w.frameDelta, then read the result from the
 * unit's combat component. The fixture marks the battle as started for each test, so a test about
 * the time before it has to clear that flag itself.
 */
#include "tests/game/combat/TargetingFixture.h"

#include <limits>

#include "game/base/character/EngageComponent.h"
#include "engine/camera/TargetGroup.h"
#include "game/base/controls/CameraManager.h"

namespace {

using namespace CombatTesting;

// A target whose priority and targeted count a test controls.
class PriorityUnit : public Unit {
public:
    int32_t priority = 1;
    int targeted = 0;
    int32_t GetPriority() override { return priority; }
    void OnTargeted(Unit* unit) override {
        (void)unit;
        ++targeted;
    }
};

// The player's unit keeps its target as long as it can hit it.
class NoAutoDeaggroUnit : public Unit {
public:
    bool CanAutoDeaggro() override { return false; }
};

// The suite reads as the class it tests; the real class is ::CombatComponent here.
using CombatComponent = TargetingFixture;

// Both enemies stand 8 away, outside the fighter's aggro radius of 5, so a scan cannot pick either
// and the table alone decides.
TEST_F(CombatComponent, TakesTheHigherAggro) {
    Unit* unit = Place(0, {0, 0, 0});
    Unit* weak = Place(1, {0, 0, 8});
    Unit* strong = Place(1, {8, 0, 0});
    unit->Combat()->AddAggro(weak, 10);
    unit->Combat()->AddAggro(strong, 25);
    unit->GameUpdate(w.frameDelta);
    EXPECT_EQ(unit->Combat()->Target(), strong);

    // The current target falls behind: it is dropped and the top entry taken in the same update.
    unit->Combat()->AddAggro(weak, 20);
    unit->GameUpdate(w.frameDelta);
    EXPECT_EQ(unit->Combat()->Target(), weak);
    ASSERT_EQ(unit->Combat()->AggroTable().size(), 1u) << "the dropped target's entry goes with it";
    // Aggro for a unit already in the table adds up: 10 + 20 = 30, which passes the 25 of the
    // current target.
    EXPECT_EQ(unit->Combat()->AggroTable()[0].second, 30.0f);
}

// The team mate is offered first and with the largest value, 50, so it would win if it were
// accepted. A table of two entries shows that it was never stored. Between the two enemies at 10
// each, the one added first is taken.
TEST_F(CombatComponent, EqualAggroGoesToTheEarlierEntryAndOwnTeamGivesNone) {
    Unit* unit = Place(0, {0, 0, 0});
    Unit* first = Place(1, {0, 0, 8});
    Unit* second = Place(1, {8, 0, 0});
    Unit* friendUnit = Place(0, {1, 0, 0});
    unit->Combat()->AddAggro(friendUnit, 50);
    unit->Combat()->AddAggro(first, 10);
    unit->Combat()->AddAggro(second, 10);
    unit->GameUpdate(w.frameDelta);
    EXPECT_EQ(unit->Combat()->Target(), first);
    EXPECT_EQ(unit->Combat()->AggroTable().size(), 2u);
}

// The enemy stands at 2, well inside the aggro radius, so the cleared flag is what holds the unit
// back. Once the flag is set, the target is required by the 61st update and not at once, because a
// pause between scans may still have to run out.
TEST_F(CombatComponent, NoScanTargetBeforeTheBattleBegins) {
    CombatInstance::combatInitiated = false;
    Unit* unit = Place(0, {0, 0, 0});
    Unit* enemy = Place(1, {0, 0, 2});
    for (int i = 0; i < 120; ++i) unit->GameUpdate(w.frameDelta);
    EXPECT_FALSE(unit->Combat()->HasTarget());
    CombatInstance::combatInitiated = true;
    for (int i = 0; i < 61; ++i) unit->GameUpdate(w.frameDelta);
    EXPECT_EQ(unit->Combat()->Target(), enemy);
}

// The two pairs stand about 20 apart, so each team 0 unit has exactly one enemy inside its aggro
// radius of 5. Both units have the same data and the same Defend orders and differ in their class:
// the AIUnit holds still while the plain Unit picks its enemy.
TEST_F(CombatComponent, ATeamZeroFighterUnderDefendNeverScansUntilItAttacks) {
    AIUnit* fighter = Place<AIUnit>(0, {0, 0, 0}, Fighter(), StrategyManager::Orders::Defend);
    Unit* player = Place(0, {0, 0, -20}, Fighter(), StrategyManager::Orders::Defend);
    Unit* enemy = Place(1, {0, 0, 2});
    Unit* nearPlayer = Place(1, {0, 0, -18});
    for (int i = 0; i < 120; ++i) {
        fighter->GameUpdate(w.frameDelta);
        player->GameUpdate(w.frameDelta);
    }
    EXPECT_FALSE(fighter->Combat()->HasTarget());
    EXPECT_EQ(player->Combat()->Target(), nearPlayer) << "not a fighter: it fights back under Defend";

    // The change of orders is enough to start the scans; neither aggro nor a suggestion is given.
    fighter->SetOrders(StrategyManager::Orders::Attack, false);
    for (int i = 0; i < 61; ++i) fighter->GameUpdate(w.frameDelta);
    EXPECT_EQ(fighter->Combat()->Target(), enemy);
}

struct PriorityCase {
    const char* name;
    int32_t nearPriority;
    int32_t farPriority;
    int expected; // 0 none, 1 the near one, 2 the far one
};

// Priority is compared before distance, and distance settles a tie. Zero is still a valid
// priority, while a negative one takes the unit out of the choice altogether, even when nothing
// else is near.
const PriorityCase kPriorities[] = {
    {"EqualPriorityTakesTheNearer", 1, 1, 1},
    {"HigherPriorityWinsOverTheNearer", 1, 2, 2},
    {"NegativePriorityIsNeverTaken", -1, -1, 0},
    {"ANegativeNearOneLeavesTheFarOne", -1, 1, 2},
    {"ZeroPriorityCanBeTaken", 0, 0, 1},
};

class ScanPriority : public TargetingFixture, public ::testing::WithParamInterface<PriorityCase> {};

// The candidates stand at 2 and 4, both inside the aggro radius of 5, so distance alone excludes
// neither. One update is enough because a new unit scans in its first one.
TEST_P(ScanPriority, PicksByPriorityThenDistance) {
    const PriorityCase& c = GetParam();
    Unit* unit = Place(0, {0, 0, 0});
    // Created far first so that collider order does not decide.
    auto* far = Place<PriorityUnit>(1, {0, 0, 4});
    auto* near = Place<PriorityUnit>(1, {2, 0, 0});
    near->priority = c.nearPriority;
    far->priority = c.farPriority;
    unit->GameUpdate(w.frameDelta);
    ITargetable* expected = c.expected == 1 ? near : c.expected == 2 ? static_cast<ITargetable*>(far) : nullptr;
    EXPECT_EQ(unit->Combat()->Target(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ScanPriority, ::testing::ValuesIn(kPriorities),
                         [](const auto& info) { return std::string(info.param.name); });

// The unit keeps the same target through the 120 updates. The count of 1 shows that the target is
// told when it is chosen, not on each update in which it is held.
TEST_F(CombatComponent, SetTargetTellsTheTargetOnce) {
    Unit* unit = Place(0, {0, 0, 0});
    auto* enemy = Place<PriorityUnit>(1, {0, 0, 2});
    for (int i = 0; i < 120; ++i) unit->GameUpdate(w.frameDelta);
    EXPECT_EQ(unit->Combat()->Target(), enemy);
    EXPECT_EQ(enemy->targeted, 1);
}

// The enemy is first taken at a distance of 2 and then moved to `distance` along z. `autoDeaggro`
// picks the class of the unit: true gives a plain Unit, which measures against the deaggro radius,
// and false a NoAutoDeaggroUnit, which measures against its attack range.
struct DeaggroCase {
    const char* name;
    bool autoDeaggro;
    float distance;
    bool keeps;
};

// Attack range 1.5 + 0.5 + 0.5; deaggro radius 15 from the unit; aggro radius 5 keeps scans away.
const DeaggroCase kDeaggro[] = {
    {"AFighterKeepsItInsideTheDeaggroRadius", true, 8.0f, true},
    {"AFighterDropsItOutsideTheDeaggroRadius", true, 15.5f, false},
    {"ThePlayersUnitKeepsItInAttackRange", false, 2.4f, true},
    {"ThePlayersUnitDropsItOutOfAttackRange", false, 2.6f, false},
};

class Deaggro : public TargetingFixture, public ::testing::WithParamInterface<DeaggroCase> {};

// The distances lie on both sides of each limit. The attack range comes to 2.5, so 2.4 keeps the
// target and 2.6 loses it; the deaggro radius is 15, so 15.5 loses it. At 8 a plain Unit is far
// out of attack range and still keeps its target.
TEST_P(Deaggro, KeepsTheTargetByItsRule) {
    const DeaggroCase& c = GetParam();
    // A short aggro radius keeps a fresh scan from taking the dropped target back.
    auto data = Fighter(100, 1.0f);
    Unit* unit = c.autoDeaggro ? Place(0, {0, 0, 0}, data) : Place<NoAutoDeaggroUnit>(0, {0, 0, 0}, data);
    unit->Combat()->AddAbility("strike", Melee(1.5f));
    Unit* enemy = Place(1, {0, 0, 2});
    // With an aggro radius of 1 the enemy at 2 is not found by a scan, so this entry is what makes
    // it the target.
    unit->Combat()->AddAggro(enemy, 5);
    unit->GameUpdate(w.frameDelta);
    ASSERT_EQ(unit->Combat()->Target(), enemy);

    enemy->transform().SetPosition({0, 0, c.distance});
    unit->GameUpdate(w.frameDelta);
    EXPECT_EQ(unit->Combat()->HasTarget(), c.keeps);
    if (!c.keeps) {
        EXPECT_TRUE(unit->Combat()->AggroTable().empty()) << "losing the target clears the table";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Deaggro, ::testing::ValuesIn(kDeaggro),
                         [](const auto& info) { return std::string(info.param.name); });

// The reach is 3 + 0.5 + 0.5 = 4, counting both units' radii. The enemy at 10 is therefore taken
// and lost again within one update, which leaves the target, the table and the suggestion all
// empty. The enemy at 3 is inside the reach and stays.
TEST_F(CombatComponent, ASuggestionBeyondThePlayersRangeIsTakenAndDroppedInOneUpdate) {
    Unit* player = Place<NoAutoDeaggroUnit>(0, {0, 0, 0}, Fighter(), StrategyManager::Orders::Defend);
    player->Combat()->AddAbility("bolt", Melee(3.0f));
    Unit* far = Place(1, {0, 0, 10});

    player->Combat()->SuggestedTarget = far;
    player->GameUpdate(w.frameDelta);
    EXPECT_FALSE(player->Combat()->HasTarget());
    EXPECT_TRUE(player->Combat()->AggroTable().empty());
    EXPECT_FALSE(player->Combat()->SuggestedTarget);

    Unit* near = Place(1, {0, 0, -3});
    player->Combat()->SuggestedTarget = near;
    player->GameUpdate(w.frameDelta);
    EXPECT_EQ(player->Combat()->Target(), near);
    ASSERT_EQ(player->Combat()->AggroTable().size(), 1u);
    // A suggestion that is taken enters the table with 1000 aggro. The value also proves where the
    // target came from, since at a distance of 3 a scan could have found it as well.
    EXPECT_EQ(player->Combat()->AggroTable()[0].second, 1000.0f);
}

// Killing the enemy first makes it unavailable. The suggestion is then neither taken nor cleared,
// unlike one that is taken, which empties the field in the same update.
TEST_F(CombatComponent, AnUnavailableSuggestionWaitsUntilItIsAvailable) {
    Unit* unit = Place(0, {0, 0, 0});
    Unit* enemy = Place(1, {0, 0, 20});
    enemy->ForceKill();
    unit->Combat()->SuggestedTarget = enemy;
    unit->GameUpdate(w.frameDelta);
    EXPECT_FALSE(unit->Combat()->HasTarget());
    EXPECT_EQ(unit->Combat()->SuggestedTarget.Get(), enemy);
}

TEST_F(CombatComponent, AScanFindingNothingRunsAgainNextFrame) {
    // On layer 0 the unit does not find itself.
    Unit* unit = Place(0, {0, 0, 0}, Fighter(), StrategyManager::Orders::Attack, 0);
    unit->GameUpdate(w.frameDelta);
    // A timer still at 0 means that no pause was drawn, so an enemy that appears now is found in
    // the very next update. A pause follows only when the scan did find colliders but no valid
    // target among them.
    EXPECT_EQ(unit->Combat()->TargetLookingTimer(), 0.0f);
    Unit* enemy = Place(1, {0, 0, 2});
    unit->GameUpdate(w.frameDelta);
    EXPECT_EQ(unit->Combat()->Target(), enemy);
}

TEST_F(CombatComponent, AScanWithoutAValidTargetWaitsItsSeededPause) {
    // The pause is drawn once here to learn its value, then the generator is seeded again so that
    // the unit's scan draws the same number. The scan has to make the first draw after the second
    // seeding, or the two values differ.
    Engine::Random::InitState(11);
    const float pause = Engine::Random::Range(0.5f, 1.0f);
    Engine::Random::InitState(11);
    Unit* unit = Place(0, {0, 0, 0});
    unit->GameUpdate(w.frameDelta);
    // The pause is drawn and reduced by one frame within the same update, hence the single
    // subtraction. The comparison is exact, so the expected value has to be computed in the same
    // way.
    EXPECT_EQ(unit->Combat()->TargetLookingTimer(), pause - w.frameDelta) << "it found itself only";

    Unit* enemy = Place(1, {0, 0, 2});
    // The timer counts down in float; the scan runs on the first update that finds it at 0 or less.
    float timer = pause - w.frameDelta;
    int waits = 0;
    // Repeats the timer's own subtractions instead of dividing, so that rounding falls the same
    // way. The update that brings the timer to 0 or below does not scan yet; the one after it
    // does. With 0.05 left and frames of 0.02, three updates pass without a target (0.03, 0.01,
    // -0.01) and the fourth scans.
    while (timer > 0.0f) {
        timer -= w.frameDelta;
        ++waits;
    }
    for (int i = 0; i < waits; ++i) {
        unit->GameUpdate(w.frameDelta);
        ASSERT_FALSE(unit->Combat()->HasTarget()) << "update " << i;
    }
    unit->GameUpdate(w.frameDelta);
    EXPECT_EQ(unit->Combat()->Target(), enemy);
}

class ScanBuffer : public TargetingFixture, public ::testing::WithParamInterface<int> {};

// One scan looks at no more than 20 colliders, taken here in the order of their creation. The
// scanning unit is itself the first of them, so an enemy created 20th is still seen and one
// created 21st is not, although both are in reach.
TEST_P(ScanBuffer, SeesOnlyTheFirstTwentyColliders) {
    const int enemyAt = GetParam(); // creation place among 25 colliders, the scanning unit first
    Unit* unit = Place(0, {0, 0, 0});
    Unit* enemy = nullptr;
    // Starting at 2 makes `i` the creation place. The units stand in a row from x = 0.2 to 2.5,
    // all within the aggro radius of 5, so distance hides none of them.
    for (int i = 2; i <= 25; ++i) {
        const Engine::Vector3 at{0.1f * static_cast<float>(i), 0, 1};
        if (i == enemyAt) {
            enemy = Place(1, at);
        } else {
            Place(0, at);
        }
    }
    unit->GameUpdate(w.frameDelta);
    EXPECT_EQ(unit->Combat()->Target(), enemyAt <= 20 ? enemy : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, ScanBuffer, ::testing::Values(20, 21),
                         [](const auto& info) { return "EnemyCreated" + std::to_string(info.param); });

// Without abilities the range is the lowest float, not a very large one, so it must not be used as
// a reach: a plain distance check against it would fail. The unit counts as in attack range all
// the same, which is why this class of unit keeps a target 1000 away over several updates.
TEST_F(CombatComponent, AUnitWithoutAbilitiesIsInRangeOfEverything) {
    Unit* player = Place<NoAutoDeaggroUnit>(0, {0, 0, 0});
    Unit* enemy = Place(1, {0, 0, 1000});
    EXPECT_EQ(player->Combat()->GetAbilityRange(), std::numeric_limits<float>::lowest());
    player->Combat()->SuggestedTarget = enemy;
    for (int i = 0; i < 3; ++i) player->GameUpdate(w.frameDelta);
    EXPECT_EQ(player->Combat()->Target(), enemy);
    EXPECT_TRUE(player->Combat()->IsInAttackRange());
}

TEST_F(CombatComponent, OnKilledLeavesNoTargetNoAggroAndKilledAbilities) {
    Unit* unit = Place(0, {0, 0, 0});
    // The cast time of 0.5 s keeps the ability active after the first update, so that the kill has
    // a running cast to end.
    unit->Combat()->AddAbility("strike", Melee(1.5f, 1.0f, 0.5f));
    Unit* enemy = Place(1, {0, 0, 2});
    unit->Combat()->AddAggro(enemy, 3);
    unit->GameUpdate(w.frameDelta);
    ASSERT_TRUE(AbilityOf(unit).IsActive());
    unit->ForceKill();
    EXPECT_EQ(unit->Combat()->Target(), nullptr);
    EXPECT_TRUE(unit->Combat()->AggroTable().empty());
    EXPECT_FALSE(AbilityOf(unit).IsActive());
    // Death stops the ability but leaves it in the list.
    EXPECT_EQ(unit->Combat()->Abilities().size(), 1u);
}

TEST_F(CombatComponent, AnUnknownAbilityIdIsLoggedAndSkipped) {
    auto abilities = std::make_shared<AbilityDatabase>();
    abilities->map["strike"] = Melee();
    // The database has to be in place before the unit is, because Place runs Setup and the
    // abilities are expected right after it.
    database->abilities = abilities;
    auto data = Fighter();
    // An id listed twice gives two abilities. Of the three ids the unknown one is left out with a
    // single error, and the one after it is still added.
    data->abilities = {"strike", "nonesuch", "strike"};
    Unit* unit = Place(0, {0, 0, 0}, data);
    EXPECT_EQ(unit->Combat()->Abilities().size(), 2u);
    EXPECT_TRUE(w.captured.sink->Contains("unknown ability \"nonesuch\""));
    EXPECT_EQ(w.captured.sink->Count(Engine::LogType::Error), 1u);
}

// The engage component reads the real component.
TEST_F(CombatComponent, EngageHoldsWhileTheTargetIsInRangeAndFollowsItWithTheCamera) {
    Engine::GameObject* rig = w.world.CreateGameObject("Cameras");
    auto* group = rig->AddComponent<Engine::TargetGroup>();
    auto* cameras = rig->AddComponent<CameraManager>();
    cameras->combatGroup = group;
    The::CameraManager = cameras;
    // Reads the camera's target group directly, so the checks see whether the engage component has
    // added or removed the enemy.
    auto following = [group](Engine::Transform* t) {
        for (const auto& member : group->targets) {
            if (member.target.Get() == t) return true;
        }
        return false;
    };
    Unit* unit = Place(0, {0, 0, 0});
    auto* engage = unit->gameObject().AddComponent<EngageComponent>();
    engage->controlCamera = true;
    unit->Combat()->AddAbility("strike", Melee(1.5f));
    Unit* enemy = Place(1, {0, 0, 2});
    EXPECT_FALSE(engage->DoAction({}));
    unit->Combat()->AddAggro(enemy, 1);
    unit->GameUpdate(w.frameDelta);
    EXPECT_TRUE(engage->DoAction({}));
    EXPECT_TRUE(following(&enemy->transform()));

    // At 4 the enemy is beyond the attack range of 2.5 but inside the deaggro radius of 15. The
    // action stops holding while the camera goes on following, so the two depend on different
    // conditions: being in range and having a target.
    enemy->transform().SetPosition({0, 0, 4});
    unit->GameUpdate(w.frameDelta);
    EXPECT_FALSE(engage->DoAction({})) << "kept as target, out of attack range";
    EXPECT_TRUE(following(&enemy->transform()));

    enemy->ForceKill();
    unit->GameUpdate(w.frameDelta);
    EXPECT_FALSE(engage->DoAction({}));
    EXPECT_FALSE(following(&enemy->transform()));
}

} // namespace
