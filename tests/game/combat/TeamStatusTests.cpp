/*
 * Checks statuses that are laid on a whole team and not on one unit. The effects manager keeps a
 * list for each team, and a unit's final stats combine its own data with those entries of its
 * team's list whose requirement and categories fit it. Tests add effects, let time pass through
 * GameUpdate and read the outcome from a unit's final stats or from the list itself.
 */
#include "tests/game/combat/CombatFixture.h"

namespace {

using namespace CombatTesting;

class TeamStatus : public CombatFixture {};

// The defender, the building and the enemy each differ from the attacker in one thing: orders,
// category or team. Only the attacker gets the doubled damage, 10 * 2 = 20.
TEST_F(TeamStatus, ActsOnItsTeamByOrderRequirementAndCategory) {
    Unit* defender = MakeUnit(Data(100, 10.0f), 0, StrategyManager::Orders::Defend);
    Unit* attacker = MakeUnit(Data(100, 10.0f), 0, StrategyManager::Orders::Attack);
    Unit* building = MakeUnit(Data(100, 10.0f, UnitCategory::Building), 0, StrategyManager::Orders::Attack);
    Unit* enemy = MakeUnit(Data(100, 10.0f), 1, StrategyManager::Orders::Attack);
    effects->AddEffect(0, MakeEffect({EffectType::Damage}, 2.0f, StatOperation::Multiplicative),
                       StatusEffectRequirement::AttackOrder);
    effects->AddEffect(0, Armour(3.0f, StatOperation::Additive), StatusEffectRequirement::DefendOrder);

    EXPECT_FLOAT_EQ(defender->GetFinalStatValue(EffectType::Damage), 10.0f);
    EXPECT_FLOAT_EQ(defender->GetFinalStatValue(EffectType::Armor), 3.0f);
    EXPECT_FLOAT_EQ(attacker->GetFinalStatValue(EffectType::Damage), 20.0f);
    EXPECT_FLOAT_EQ(attacker->GetFinalStatValue(EffectType::Armor), 0.0f);
    EXPECT_FLOAT_EQ(building->GetFinalStatValue(EffectType::Damage), 10.0f)
        << "not of the effect's categories";
    EXPECT_FLOAT_EQ(enemy->GetFinalStatValue(EffectType::Damage), 10.0f);

    // The team's armour meets hits on its defenders, after their own statuses.
    defender->ApplyStatusEffect(Armour(0.5f));
    // The order matters: the unit's own status first halves 20 to 10, then the team's armour takes
    // off 3, which leaves 7. The other way round it would be (20 - 3) / 2 = 8.5.
    EXPECT_EQ(Apply(defender, Hit(20)).damageTaken, 7);
    // The requirement is tested against the current orders, so a change of orders alone takes the
    // bonus away without touching the team's list.
    attacker->SetOrders(StrategyManager::Orders::Defend, false);
    EXPECT_FLOAT_EQ(attacker->GetFinalStatValue(EffectType::Damage), 10.0f);
}

TEST_F(TeamStatus, NamedEffectsAreAddedAndThenStack) {
    Unit* unit = MakeUnit(Data(100, 10.0f), 0);
    const Effect rally =
        Status({EffectType::Damage}, 1.5f, StatOperation::Multiplicative, 5.0f, "rally", Stacking::Refresh);
    effects->AddEffect(0, rally, StatusEffectRequirement::None);
    ASSERT_EQ(effects->teamEffects[0].size(), 1u);
    EXPECT_FLOAT_EQ(unit->GetFinalStatValue(EffectType::Damage), 15.0f);
    effects->GameUpdate(4.0f);
    // With 4 of the 5 seconds gone, adding the same name again finds the existing entry and
    // refreshes it: the list stays at one and the progress is back at 1.
    effects->AddEffect(0, rally, StatusEffectRequirement::None);
    EXPECT_EQ(effects->teamEffects[0].size(), 1u);
    EXPECT_FLOAT_EQ(effects->teamEffects[0][0]->Progress(), 1.0f);
}

TEST_F(TeamStatus, TheManagerCountsDownAndDropsWhatCannotReturn) {
    Unit* unit = MakeUnit(Data(100, 10.0f), 0);
    effects->AddEffect(0, Status({EffectType::Damage}, 2.0f, StatOperation::Multiplicative, 1.0f),
                       StatusEffectRequirement::None);
    effects->AddEffect(
        0,
        Status({EffectType::Damage}, 3.0f, StatOperation::Multiplicative, 1.0f, "banner", Stacking::Upgrade),
        StatusEffectRequirement::None);
    // Both multipliers apply together: 10 * 2 * 3 = 60.
    EXPECT_FLOAT_EQ(unit->GetFinalStatValue(EffectType::Damage), 60.0f);
    effects->GameUpdate(1.0f);
    EXPECT_FLOAT_EQ(unit->GetFinalStatValue(EffectType::Damage), 10.0f);
    // Both effects run out after 1 s, but only the unnamed one leaves the list. The named one
    // stays as an inactive entry, so a later effect of that name can find it; it no longer counts
    // for the stats.
    ASSERT_EQ(effects->teamEffects[0].size(), 1u);
    EXPECT_EQ(effects->teamEffects[0][0]->Data().uid, "banner");
}

TEST_F(TeamStatus, AUnitOfATeamWithoutAListHasNoTeamStatuses) {
    Unit* unit = MakeUnit(Data(100, 10.0f), 3);
    // The list starts with an entry in it to show that the call empties it even when it returns
    // false. A caller never reads old content.
    std::vector<::StatusEffect*> list{nullptr};
    EXPECT_FALSE(effects->GetStatusList(3, *unit, list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(unit->GetAllEffects().size(), 0u);
}

TEST_F(TeamStatus, TheManagerTicksThroughTheUpdateSet) {
    class Manager : public CoreSceneManager {
    public:
        void Init() override {}
    };
    auto* manager = w.world.CreateGameObject("Manager")->AddComponent<Manager>();
    // The scene manager is published before the effects manager is created, and the test never
    // updates the latter directly. The two updates of 0.25 s that use up the 0.5 s can reach it
    // only through the scene manager. The effect has a name, so its entry can still be read once
    // it has run out.
    The::CoreSceneManager = manager;
    auto* ticked = w.world.CreateGameObject("Effects")->AddComponent<UnitEffectsManager>();
    ticked->AddEffect(
        1, Status({EffectType::Speed}, 2.0f, StatOperation::Multiplicative, 0.5f, "x", Stacking::Refresh),
        StatusEffectRequirement::None);
    manager->GameUpdate(0.25f);
    EXPECT_TRUE(ticked->teamEffects[1][0]->Active());
    manager->GameUpdate(0.25f);
    EXPECT_FALSE(ticked->teamEffects[1][0]->Active());
}

} // namespace
