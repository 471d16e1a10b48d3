/*
 * Pins down how a unit's health moves: rounding and clamping of a change, one death announcement
 * per life, revival by healing, and statuses that shift the maximum. The tests change health
 * directly or through effects, then compare the result with the events that listeners collected.
 * Where a preparatory change is needed to reach a starting value, the listener is added after it,
 * so that only the change under test is counted.
 */
#include "tests/game/combat/CombatFixture.h"

namespace {

using namespace CombatTesting;

class UnitHealth : public CombatFixture {};

// Health values are out of a maximum of 100, and expectedEvents counts the onHealthChanged calls
// caused by the one tested change.
struct HealthChangeCase {
    const char* name;
    int32_t startHealth;
    float change;
    int32_t expectedHealth;
    int expectedEvents;
};

class UnitHealthChange : public CombatFixture, public ::testing::WithParamInterface<HealthChangeCase> {};

// Halves go to the even neighbour: -1.5 counts as -2 and leaves 48, while 2.5 counts as 2 and
// gives 52. A change that ends up altering nothing, by rounding or by the clamp, raises no event.
const HealthChangeCase kHealthChanges[] = {
    {"HalfADamageRoundsToNothing", 50, -0.5f, 50, 0}, {"OneAndAHalfDamageRemovesTwo", 50, -1.5f, 48, 1},
    {"TwoAndAHalfHealAddsTwo", 50, 2.5f, 52, 1},      {"AHealAtFullHealthChangesNothing", 100, 10.0f, 100, 0},
    {"DamagePastZeroStopsAtZero", 50, -80.0f, 0, 1},
};

TEST_P(UnitHealthChange, RoundsHalvesToEvenAndClampsToTheMaximum) {
    const HealthChangeCase& c = GetParam();
    Unit* unit = MakeUnit(100);
    // Brings the new unit from 100 down to the start value before the listener exists, so this
    // step adds no event.
    unit->ModifyHealth(static_cast<float>(c.startHealth - 100));
    std::vector<float> events;
    unit->onHealthChanged.Add([&](float h) { events.push_back(h); });
    unit->ModifyHealth(c.change);
    EXPECT_EQ(unit->Health(), c.expectedHealth);
    ASSERT_EQ(static_cast<int>(events.size()), c.expectedEvents);
    if (!events.empty()) {
        // The event carries the resulting health, not the size of the change.
        EXPECT_EQ(events.back(), static_cast<float>(c.expectedHealth));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnitHealthChange, ::testing::ValuesIn(kHealthChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitHealth, DamagePastZeroKillsOnce) {
    Unit* unit = MakeUnit(30);
    int killed = 0, died = 0;
    unit->onKilled.Add([&](Unit* u) { killed += u == unit; });
    GameEvents::OnUnitDied.Add([&](Unit* u) { died += u == unit; });
    unit->ModifyHealth(-100.0f);
    // This hit lands on a unit already at 0 and must not raise either death event again.
    unit->ModifyHealth(-5.0f);
    EXPECT_EQ(unit->Health(), 0);
    EXPECT_FALSE(unit->IsAvailable());
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(died, 1);
}

TEST_F(UnitHealth, ADeadUnitIsHealedButNeverDiesAgainWithoutLivingFirst) {
    Unit* unit = MakeUnit(30);
    int died = 0;
    GameEvents::OnUnitDied.Add([&](Unit*) { ++died; });
    unit->ModifyHealth(-30.0f);
    unit->ModifyHealth(-3.0f);
    EXPECT_EQ(died, 1);
    // A respawn heals from 0: the unit lives again and can die a second time.
    unit->ModifyHealth(10.0f);
    EXPECT_EQ(unit->Health(), 10);
    EXPECT_TRUE(unit->IsAvailable());
    unit->ModifyHealth(-10.0f);
    EXPECT_EQ(died, 2);
}

TEST_F(UnitHealth, AUnitWithoutHealthIsUnavailableAndIgnoresUpdatesAndHits) {
    // A maximum of 0 means the unit never lived, so statuses and hits are refused and there is no
    // death to announce, whichever of the calls below is made.
    Unit* unit = MakeUnit(0);
    Apply(unit, Status({EffectType::Speed}, 2.0f, StatOperation::Multiplicative));
    EXPECT_EQ(unit->Health(), 0);
    EXPECT_FALSE(unit->IsAvailable());
    EXPECT_TRUE(unit->StatusEffects().empty());
    EffectResult result = Apply(unit, Hit(10));
    EXPECT_EQ(result.damageTaken, 0);
    EXPECT_FALSE(result.receiver);
    int died = 0;
    GameEvents::OnUnitDied.Add([&](Unit*) { ++died; });
    unit->ForceKill();
    unit->CheckState();
    unit->GameUpdate(1.0f);
    EXPECT_EQ(died, 0);
}

TEST_F(UnitHealth, ForceKillTwiceAnnouncesOneDeath) {
    Unit* unit = MakeUnit(40);
    int died = 0;
    GameEvents::OnUnitDied.Add([&](Unit*) { ++died; });
    unit->ForceKill();
    unit->ForceKill();
    unit->CheckState();
    EXPECT_EQ(unit->Health(), 0);
    EXPECT_EQ(died, 1);
}

TEST_F(UnitHealth, AStatusMultiplyingTheMaximumRaisesTheClamp) {
    Unit* unit = MakeUnit(100);
    // The factor lifts the maximum to 100 * 1.5 = 150 but leaves current health at 100; only the
    // later heal fills the gap, and it stops at 150.
    unit->ApplyStatusEffect(Status({EffectType::MaxHealth}, 1.5f, StatOperation::Multiplicative));
    EXPECT_FLOAT_EQ(unit->GetFinalStatValue(EffectType::MaxHealth), 150.0f);
    EXPECT_EQ(unit->Health(), 100);
    unit->ModifyHealth(500.0f);
    EXPECT_EQ(unit->Health(), 150);
}

TEST_F(UnitHealth, AnAdditiveMaximumHealsItsGainAndItsEndCutsHealthSilently) {
    Unit* unit = MakeUnit(100);
    // Unlike a multiplied maximum, an added one also raises current health by its gain, from 100
    // to 150.
    Apply(unit, Status({EffectType::MaxHealth}, 50.0f, StatOperation::Additive, 2.0f, "fortify",
                       Stacking::Refresh));
    EXPECT_EQ(unit->Health(), 150);
    int events = 0;
    unit->onHealthChanged.Add([&](float) { ++events; });
    // One update of the full two-second duration ends the status. It stays in the list as
    // inactive, and health drops to the old maximum of 100 without an onHealthChanged event.
    unit->GameUpdate(2.0f);
    EXPECT_FALSE(unit->StatusEffects().front()->Active());
    EXPECT_EQ(unit->Health(), 100);
    EXPECT_EQ(events, 0);
}

TEST_F(UnitHealth, ADataStatusRaisingTheMaximumStartsAtTheBaseMaximum) {
    // The status must be in the database before the unit is made, because the unit data names its
    // statuses by id. An id the database lacks is skipped, which leaves one status.
    statusDatabase->effects.push_back(
        Status({EffectType::MaxHealth}, 2.0f, StatOperation::Multiplicative, 0.0f, "giant"));
    auto data = Data(80);
    data->effects = {"giant", "no_such_status"};
    Unit* unit = MakeUnit(data);
    EXPECT_EQ(unit->Health(), 80);
    EXPECT_FLOAT_EQ(unit->GetFinalStatValue(EffectType::MaxHealth), 160.0f);
    EXPECT_EQ(unit->StatusEffects().size(), 1u);
}

TEST_F(UnitHealth, SetUpTakesTheDataStatsAndTheTowerFlagIgnoresTeamOrders) {
    auto data = Data(120, 12.0f);
    data->movementSpeed = 4.5f;
    // The tower flag counts even when combined with another type.
    data->type = UnitType::Tower | UnitType::Archer;
    Unit* unit = MakeUnit(data, 1);
    EXPECT_EQ(unit->UID(), "skeleton");
    EXPECT_EQ(unit->GetTeamId(), 1);
    EXPECT_FLOAT_EQ(unit->GetFinalStatValue(EffectType::Speed), 4.5f);
    EXPECT_FLOAT_EQ(unit->GetFinalStatValue(EffectType::Damage), 12.0f);
    EXPECT_FLOAT_EQ(unit->GetFinalStatValue(EffectType::Armor), 0.0f);
    EXPECT_TRUE(unit->ShouldIgnoreTeamOrders());
    EXPECT_FALSE(MakeUnit(Data(10))->ShouldIgnoreTeamOrders());
}

} // namespace
