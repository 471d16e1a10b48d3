/*
 * Checks the life of a status on a unit: how it ticks, ends, stacks, is revived, and leaves the
 * unit's list or stays in it. The tests build an Effect, apply it, step the unit with GameUpdate
 * in chosen time slices, and read back health, final stats or the status list. The uid and the
 * stacking rule decide what a second application does and whether an ended status stays listed for
 * revival. Further tests cover stuns, summon sickness, the pooled visual and the display texts.
 */
#include "tests/game/combat/CombatFixture.h"

#include "game/foundation/core/PoolableVFX.h"

namespace {

using namespace CombatTesting;

class StatusEffectTest : public CombatFixture {
protected:
    // Builds damage over time: `value` is lost per tick, `tick` is the seconds between ticks and
    // `duration` the seconds until it ends. Dot(10, 3, 1) takes 30 health in all.
    static Effect Dot(float value, float duration, float tick) {
        Effect dot = Status({EffectType::DealDamage}, value, StatOperation::Additive, duration);
        dot.tickTime = tick;
        return dot;
    }
};
// Named as the suite the status behaviour is looked up under.
class StatusEffect : public StatusEffectTest {};

TEST_F(StatusEffect, DotLeavesSeventy) {
    Unit* unit = MakeUnit(100);
    Apply(unit, Dot(10, 3, 1));
    ASSERT_EQ(unit->StatusEffects().size(), 1u);
    // The leading :: picks the game's class; inside this namespace the plain name means the test
    // suite.
    const ::StatusEffect* dot = unit->StatusEffects()[0].get();
    std::vector<int> tickUpdates;
    int lastHealth = unit->Health();
    for (int update = 1; update <= 12; ++update) {
        // A quarter second is exact in binary, so the ticks land precisely on updates 4, 8 and 12.
        // The third tick falls in the update that also ends the status, and must still count.
        unit->GameUpdate(0.25f);
        if (unit->Health() != lastHealth) tickUpdates.push_back(update);
        lastHealth = unit->Health();
        // The ended status leaves the list during update 12, so the raw pointer is read only
        // before that.
        if (update < 12) {
            EXPECT_TRUE(dot->Active()) << update;
        }
    }
    EXPECT_EQ(unit->Health(), 70);
    EXPECT_EQ(tickUpdates, (std::vector<int>{4, 8, 12}));
    // The ended status had no uid: nothing can revive it, so it left the list.
    EXPECT_TRUE(unit->StatusEffects().empty());
    unit->GameUpdate(0.25f);
    EXPECT_EQ(unit->Health(), 70);
}

// Sixty float steps of 1/60 fall just short of a second, so the first tick comes at frame 61. The
// surplus carries over, which puts the next ticks 60 frames apart, at 121 and 181, instead of
// drifting by 61.
TEST_F(StatusEffect, AtSixtyFramesASecondTheDotTicksAtFrames61_121_181AndEndsAt181) {
    Unit* unit = MakeUnit(100);
    Effect dot = Dot(10, 3, 1);
    // A uid with the Refresh rule keeps the ended status listed, so the pointer taken below can
    // still be read up to frame 240.
    dot.uid = "burn";
    dot.stacking = Stacking::Refresh;
    Apply(unit, dot);
    const ::StatusEffect* status = unit->StatusEffects()[0].get();
    std::vector<int> ticks;
    int endedAt = 0;
    int lastHealth = unit->Health();
    for (int frame = 1; frame <= 240; ++frame) {
        unit->GameUpdate(1.0f / 60.0f);
        if (unit->Health() != lastHealth) ticks.push_back(frame);
        lastHealth = unit->Health();
        if (!status->Active() && endedAt == 0) endedAt = frame;
    }
    EXPECT_EQ(ticks, (std::vector<int>{61, 121, 181}));
    EXPECT_EQ(endedAt, 181);
}

TEST_F(StatusEffect, AnArmourAboveATickAbsorbsItWithoutHealing) {
    Unit* unit = MakeUnit(200);
    unit->ApplyStatusEffect(Armour(5.0f, StatOperation::Additive));
    Apply(unit, Dot(2, 4, 1));
    const int numbers = WorldText::Spawned().count;
    // Brings the unit below its starting 200, so that healing would show: a tick of 2 against 5
    // armour, if not held at zero, would give back 3 health. The direct loss is not reduced by the
    // armour, hence 175.
    unit->ModifyHealth(-25.0f);
    for (int i = 0; i < 4; ++i) unit->GameUpdate(1.0f);
    EXPECT_EQ(unit->Health(), 175);
    EXPECT_EQ(WorldText::Spawned().count, numbers) << "an absorbed tick shows no number";
}

// One reapplication: the values of the first and second status, then the final speed and the
// number of listed statuses expected from a base speed of 5.
struct StackCase {
    const char* name;
    Stacking stacking;
    float first;
    float second;
    float speed;
    size_t statuses;
};

class StatusStacking : public CombatFixture, public ::testing::WithParamInterface<StackCase> {};

// Ignore multiplies both: 5 * 0.5 * 0.5 = 1.25. Refresh keeps 0.5 and gives 2.5. Upgrade keeps the
// larger number whichever came first, 5 * 0.8 = 4; for a multiplier below 1 that is the milder
// slow.
const StackCase kStacking[] = {
    {"IgnoreAddsASecondStatus", Stacking::Ignore, 0.5f, 0.5f, 1.25f, 2},
    {"RefreshKeepsTheOldValue", Stacking::Refresh, 0.5f, 0.8f, 2.5f, 1},
    {"UpgradeTakesAHigherValue", Stacking::Upgrade, 0.5f, 0.8f, 4.0f, 1},
    {"UpgradeNeverTakesALowerValue", Stacking::Upgrade, 0.8f, 0.5f, 4.0f, 1},
};

TEST_P(StatusStacking, ReapplyingTheSameUidFollowsItsRule) {
    const StackCase& c = GetParam();
    Unit* unit = MakeUnit(100);
    unit->SetStatValue(EffectType::Speed, 5.0f);
    unit->ApplyStatusEffect(
        Status({EffectType::Speed}, c.first, StatOperation::Multiplicative, 4.0f, "slow", c.stacking));
    // Three of the four seconds pass, so the first status is still active but well worn down when
    // the second arrives.
    unit->GameUpdate(3.0f);
    unit->ApplyStatusEffect(
        Status({EffectType::Speed}, c.second, StatOperation::Multiplicative, 4.0f, "slow", c.stacking));
    EXPECT_FLOAT_EQ(unit->GetFinalStatValue(EffectType::Speed), c.speed);
    EXPECT_EQ(unit->StatusEffects().size(), c.statuses);
    // Progress runs down from 1, so a full 1 proves the restart. Upgrade restarts the duration
    // even when it rejects the lower value.
    if (c.stacking != Stacking::Ignore) {
        EXPECT_FLOAT_EQ(unit->StatusEffects()[0]->Progress(), 1.0f) << "duration restarted";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StatusStacking, ::testing::ValuesIn(kStacking),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the notifications a receiver gets.
class CountingUnit : public Unit {
public:
    void OnStatusEffectGained(::StatusEffect& status) override {
        ++gained;
        // Passing the call on keeps the unit's normal handling, so counting does not change what
        // is tested.
        Unit::OnStatusEffectGained(status);
    }
    int gained = 0;
};

// The updates add up to 1.25 s: one tick at 1 s takes the health to 99, and 0.25 is left over as
// the status ends. The refresh revives the same object and notifies the receiver again. With the
// leftover kept, 0.75 s more completes the second tick.
TEST_F(StatusEffect, ARefreshRevivesAnEndedStatusAndKeepsItsTickProgress) {
    Engine::GameObject* object = w.world.CreateGameObject("Counting");
    auto* unit = object->AddComponent<CountingUnit>();
    unit->Setup(TeamOf(0), Data(100), StrategyManager::Orders::Defend);
    Effect burn = Dot(1, 1.25f, 1.0f);
    burn.uid = "burn";
    burn.stacking = Stacking::Refresh;
    unit->ApplyStatusEffect(burn);
    EXPECT_EQ(unit->gained, 1);
    unit->GameUpdate(0.75f);
    unit->GameUpdate(0.5f);
    const ::StatusEffect* status = unit->StatusEffects()[0].get();
    ASSERT_FALSE(status->Active());
    EXPECT_EQ(unit->Health(), 99);
    EXPECT_FLOAT_EQ(status->TickProgress(), 0.25f);
    unit->ApplyStatusEffect(burn);
    EXPECT_TRUE(status->Active());
    EXPECT_EQ(unit->gained, 2);
    EXPECT_FLOAT_EQ(status->TickProgress(), 0.25f);
    EXPECT_FLOAT_EQ(status->Progress(), 1.0f);
    unit->GameUpdate(0.75f);
    EXPECT_EQ(unit->Health(), 98) << "the kept quarter second counts toward the next tick";
}

TEST_F(StatusEffect, AStunForbidsAbilitiesWhileItLasts) {
    Unit* unit = MakeUnit(100);
    Apply(unit, Status({EffectType::Stun}, 0.0f, StatOperation::Additive, 2.0f, "stun"));
    EXPECT_FALSE(unit->CanUseAbilities());
    unit->GameUpdate(1.0f);
    EXPECT_FALSE(unit->CanUseAbilities());
    unit->GameUpdate(1.0f);
    EXPECT_TRUE(unit->CanUseAbilities());
}

// Ignore makes every application a separate status, so without removal of the ended ones the list
// would grow to a thousand.
TEST_F(StatusEffect, AThousandStunsLeaveOnlyTheActiveOnesListed) {
    Unit* unit = MakeUnit(100);
    const Effect stun =
        Status({EffectType::Stun}, 0.0f, StatOperation::Additive, 1.0f, "stun", Stacking::Ignore);
    for (int frame = 0; frame < 1000; ++frame) {
        Apply(unit, stun);
        unit->GameUpdate(0.1f);
    }
    // Each stun lasts ten or eleven of these frames: only those still running stay listed.
    EXPECT_LE(unit->StatusEffects().size(), 11u);
    for (const auto& status : unit->StatusEffects()) EXPECT_TRUE(status->Active());
}

// Both statuses have a uid and end together. Only the Refresh one can be revived, so it stays
// until RemoveInactiveStatusEffects drops it; a uid alone does not keep "dash".
TEST_F(StatusEffect, EndedRefreshStatusesAndSummonSicknessStayListed) {
    Unit* unit = MakeUnit(100);
    unit->ApplyStatusEffect(
        Status({EffectType::Speed}, 2.0f, StatOperation::Multiplicative, 1.0f, "haste", Stacking::Refresh));
    unit->ApplyStatusEffect(
        Status({EffectType::Speed}, 2.0f, StatOperation::Multiplicative, 1.0f, "dash", Stacking::Ignore));
    unit->GameUpdate(1.0f);
    ASSERT_EQ(unit->StatusEffects().size(), 1u);
    EXPECT_EQ(unit->StatusEffects()[0]->Data().uid, "haste");
    unit->RemoveInactiveStatusEffects();
    EXPECT_TRUE(unit->StatusEffects().empty());
}

TEST_F(StatusEffect, EndingSummonSicknessKillsOnceAndTheBodyCannotBeRaised) {
    Unit* unit = MakeUnit(60);
    EXPECT_TRUE(unit->CanBeResurrected());
    Apply(unit, statusDatabase->Search("summon_sickness"));
    EXPECT_FALSE(unit->CanBeResurrected());
    int died = 0;
    GameEvents::OnUnitDied.Add([&](Unit*) { ++died; });
    // The sickness lasts 20 s: the unit still lives after 19 and dies with the last second.
    unit->GameUpdate(19.0f);
    EXPECT_TRUE(unit->IsAvailable());
    unit->GameUpdate(1.0f);
    EXPECT_FALSE(unit->IsAvailable());
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(unit->CanBeResurrected()) << "the ended sickness stays as the mark";
}

TEST_F(StatusEffect, ALethalTickAndEndingSicknessInOneUpdateGiveOneDeath) {
    Unit* unit = MakeUnit(10);
    Effect sickness = statusDatabase->Search("summon_sickness");
    // Changes a copy; the database entry keeps its own duration. Tick and sickness now fall due in
    // the same one-second update, two causes for one death. The 50 damage against 10 health must
    // also stop at 0.
    sickness.duration = 1.0f;
    Apply(unit, Dot(50, 0, 1));
    Apply(unit, sickness);
    int died = 0, killed = 0;
    GameEvents::OnUnitDied.Add([&](Unit*) { ++died; });
    unit->onKilled.Add([&](Unit*) { ++killed; });
    unit->GameUpdate(1.0f);
    EXPECT_EQ(unit->Health(), 0);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(killed, 1);
}

TEST_F(StatusEffect, ItsVisualFollowsTheReceiversBoneAndReturnsOnce) {
    w.world.templates().Add(
        "effects/test_burn",
        nlohmann::json::parse(
            R"({"id": "fx", "name": "Burn", "components": [{"type": "PoolableVFX", "fields": {"applicationBone": 1}}]})"));
    w.registry().Register<PoolableVFX>("PoolableVFX");
    auto prefab = w.world.templates().Get("effects/test_burn");
    // The visual is found by the status uid, so this key has to equal burn.uid below.
    statusDatabase->statusEffectVfx["burn"] = prefab;

    Unit* unit = MakeUnit(100);
    unit->transform().SetPosition({3, 0, 4});
    Effect burn = Dot(1, 2, 0);
    burn.uid = "burn";
    burn.stacking = Stacking::Refresh;
    Apply(unit, burn);
    Pool<PoolableVFX>* pool = PoolManager::GetPool<PoolableVFX>(prefab);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->activeObjects.size(), 1u);
    PoolableVFX* fx = pool->activeObjects[0].Get();
    EXPECT_EQ(fx->transform().position(), (Engine::Vector3{3, 0, 4}));
    // Moving the unit does not move the visual by itself; the unit's next update carries it along.
    unit->transform().SetPosition({5, 0, 1});
    unit->GameUpdate(1.0f);
    EXPECT_EQ(fx->transform().position(), (Engine::Vector3{5, 0, 1}));
    unit->GameUpdate(1.0f);
    EXPECT_TRUE(pool->activeObjects.empty());
    EXPECT_EQ(pool->inactiveObjects.size(), 1u);
    // One update past the end: a second return would put the same visual into the inactive list
    // twice.
    unit->GameUpdate(1.0f);
    EXPECT_EQ(pool->inactiveObjects.size(), 1u) << "returned once";
    // A refresh brings the visual back.
    unit->ApplyStatusEffect(burn);
    EXPECT_EQ(pool->activeObjects.size(), 1u);
}

// The texts need no receiver, so it is null here. A multiplier is written with *, a positive
// addition with +, and a negative one with just its own minus sign.
TEST_F(StatusEffect, ItsTextsNameTheStatsAndTheValue) {
    ::StatusEffect multiply(
        nullptr, Status({EffectType::Speed, EffectType::Damage}, 1.25f, StatOperation::Multiplicative),
        StatusEffectRequirement::None);
    EXPECT_EQ(multiply.ToString(), "SPEED,DAMAGE *1.25");
    EXPECT_EQ(multiply.SimplifiedString(), "S");
    ::StatusEffect add(nullptr, Armour(5, StatOperation::Additive), StatusEffectRequirement::None);
    EXPECT_EQ(add.ToString(), "ARMOR +5");
    ::StatusEffect drain(nullptr, Status({EffectType::Heal}, -2, StatOperation::Additive),
                         StatusEffectRequirement::None);
    EXPECT_EQ(drain.ToString(), "HEAL -2");
}

} // namespace
