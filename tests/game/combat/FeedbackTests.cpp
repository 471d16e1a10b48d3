/*
 * Checks what a caster gets back from the effects it lands: life steal, healing on a kill and
 * raising the victim. The receiver's EffectResult carries the damage dealt and the receiver
 * itself, and ApplyEffectFromFeedback turns it into a change on the caster. The table test calls
 * that step directly, while later tests let Ability::ApplyEffects run the hit and the feedback
 * together. Casters start wounded where healing is measured, since a full health bar would hide
 * it. The last tests cover unit creation, which conversion depends on and which needs the prefab
 * and the unit map filled first.
 */
#include "tests/game/combat/CombatFixture.h"

#include "game/ai/AIUnit.h"
#include "game/combat/Ability.h"
#include "game/combat/LevelController.h"
#include "game/devtools/ArenaSceneManager.h"

namespace {

using namespace CombatTesting;

// One feedback rule per row; the expected health already includes the starting 50.
struct FeedbackCase {
    const char* name;
    EffectType stat;
    StatOperation op;
    float value;
    int32_t damage;
    bool receiverDies;
    int32_t casterHealthAfter; // the caster starts at 50 of 100
};

class CasterFeedback : public CombatFixture, public ::testing::WithParamInterface<FeedbackCase> {};

// Additive life steal gives damage plus value (10 + 2), the multiplicative kind gives damage times
// value (10 * 0.5). The maximum-health kind works on the receiver's maximum of 100 instead: 100 -
// 90 and 100 * 0.1 both give 10. On a miss the additive kind still pays its value of 3.
const FeedbackCase kFeedback[] = {
    {"AdditiveLifeStealAddsTheDamage", EffectType::LifeStealDmg, StatOperation::Additive, 2, 10, false, 62},
    {"MultiplicativeLifeStealTakesAShare", EffectType::LifeStealDmg, StatOperation::Multiplicative, 0.5f, 10,
     false, 55},
    {"AdditiveLifeStealHealsItsValueOnAMiss", EffectType::LifeStealDmg, StatOperation::Additive, 3, 0, false,
     53},
    {"MaxHealthStealAdditive", EffectType::LifeStealMaxHp, StatOperation::Additive, -90, 10, false, 60},
    {"MaxHealthStealMultiplicative", EffectType::LifeStealMaxHp, StatOperation::Multiplicative, 0.1f, 10,
     false, 60},
    {"HealOnKillOnAKill", EffectType::HealOnKill, StatOperation::Additive, 7, 10, true, 57},
    {"HealOnKillNotWhileTheReceiverLives", EffectType::HealOnKill, StatOperation::Additive, 7, 10, false, 50},
};

TEST_P(CasterFeedback, HealsTheCasterByItsRule) {
    const FeedbackCase& c = GetParam();
    Unit* caster = MakeUnit(100, 0);
    caster->ModifyHealth(-50.0f);
    // A receiver that is to die gets exactly as much health as the hit removes, so the hit brings
    // it to 0.
    Unit* receiver = MakeUnit(c.receiverDies ? c.damage : 100, 1);
    EffectResult result = Apply(receiver, Hit(static_cast<float>(c.damage)));
    ASSERT_EQ(result.damageTaken, c.damage);
    caster->ApplyEffectFromFeedback(result, MakeEffect({c.stat}, c.value, c.op));
    EXPECT_EQ(caster->Health(), c.casterHealthAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, CasterFeedback, ::testing::ValuesIn(kFeedback),
                         [](const auto& info) { return std::string(info.param.name); });

class Feedback : public CombatFixture {
protected:
    std::unique_ptr<Ability> AbilityOf(Unit* caster, std::vector<Effect> list) {
        auto data = std::make_shared<AbilityData>();
        for (Effect& effect : list) data->effects.push_back({false, "", effect});
        return std::make_unique<Ability>("test", data, caster->Combat());
    }
};

// Both sources work from the same 20 damage: the caster's status returns half, 10, and the
// ability's additive effect returns 20 + 1. The caster's own damage is 0 so that the hit stays at
// 20.
TEST_F(Feedback, TheCastersOwnStatusesAndTheAbilitysEffectsBothFeedBack) {
    Unit* caster = MakeUnit(Data(100, 0.0f), 0);
    caster->ModifyHealth(-50.0f);
    caster->ApplyStatusEffect(Status({EffectType::LifeStealDmg}, 0.5f, StatOperation::Multiplicative));
    Unit* target = MakeUnit(100, 1);
    auto ability = AbilityOf(caster, {Hit(20), MakeEffect({EffectType::LifeStealDmg}, 1.0f)});
    ability->ApplyEffects(target);
    EXPECT_EQ(target->Health(), 80);
    EXPECT_EQ(caster->Health(), 50 + 10 + 21);
}

// The caster dies after the ability is built but before it lands, as with a shot still in flight.
// The damage counts, but the 21 health it would return does not.
TEST_F(Feedback, ADeadCasterIsNotRevivedByLifeSteal) {
    Unit* caster = MakeUnit(Data(100, 0.0f), 0);
    Unit* target = MakeUnit(100, 1);
    auto ability = AbilityOf(caster, {Hit(20), MakeEffect({EffectType::LifeStealDmg}, 1.0f)});
    caster->ForceKill();
    ability->ApplyEffects(target);
    EXPECT_EQ(target->Health(), 80) << "the arrow still lands";
    EXPECT_EQ(caster->Health(), 0);
    EXPECT_FALSE(caster->IsAvailable());
}

// The receiver is left unset although damage is reported, so there is no body whose death could be
// checked and the kill heal must not fire.
TEST_F(Feedback, AResultWithoutReceiverGivesNoKillFeedback) {
    Unit* caster = MakeUnit(100, 0);
    caster->ModifyHealth(-50.0f);
    EffectResult nothing;
    nothing.damageTaken = 5;
    caster->ApplyEffectFromFeedback(nothing, MakeEffect({EffectType::HealOnKill}, 7.0f));
    EXPECT_EQ(caster->Health(), 50);
}

// Conversion creates a real unit, so this test fills in the prefab, the unit map and the global
// managers that the other feedback tests go without.
TEST_F(Feedback, ConvertOnKillRaisesTheBodyForTheCastersTeamOnce) {
    w.world.templates().Add(
        "units/test_default",
        nlohmann::json::parse(
            R"({"id": "unit", "name": "Unit", "components": [{"type": "AIUnit"}, {"type": "CombatComponent"}]})"));
    unitDatabase->unitDefaultPrefab = w.world.templates().Get("units/test_default");
    unitDatabase->map["skeleton"] = Data(60);
    auto* manager = w.world.CreateGameObject("Arena")->AddComponent<ArenaSceneManager>();
    auto* strategy = manager->gameObject().AddComponent<StrategyManager>();
    auto* controller = manager->gameObject().AddComponent<LevelController>();
    The::CoreSceneManager = manager;
    The::Strategy = strategy;
    The::LevelController = controller;
    strategy->AddTeam(TeamOf(0));
    strategy->AddTeam(TeamOf(1));

    // The caster has Attack orders and the victim the default Defend, so the orders of the raised
    // unit show that they come from the caster.
    Unit* caster = MakeUnit(Data(100, 0.0f), 0, StrategyManager::Orders::Attack);
    // Built from the same data object that the map holds under "skeleton", and the raised unit
    // carries that key as its id. It has 60 health, so the hit of 100 kills it.
    Unit* victim = MakeUnit(unitDatabase->map["skeleton"], 1);
    victim->transform().SetPosition({4, 0, 2});
    std::vector<Unit*> created;
    // Subscribed after both units exist, so the list holds just what the conversion creates.
    GameEvents::OnUnitCreated.Add([&](Unit* u) { created.push_back(u); });
    auto ability = AbilityOf(caster, {Hit(100), MakeEffect({EffectType::ConvertOnKill}, 0.0f)});
    ability->ApplyEffects(victim);
    ASSERT_EQ(created.size(), 1u);
    Unit* raised = created[0];
    EXPECT_NE(dynamic_cast<AIUnit*>(raised), nullptr);
    EXPECT_EQ(raised->UID(), "skeleton");
    EXPECT_EQ(raised->Team(), TeamOf(0));
    EXPECT_EQ(raised->Orders(), StrategyManager::Orders::Attack);
    EXPECT_EQ(raised->Health(), 60);
    EXPECT_EQ(raised->transform().position(), (Engine::Vector3{4, 0, 2}));

    // A body marked by summon sickness is never raised.
    Unit* summoned = MakeUnit(unitDatabase->map["skeleton"], 1);
    // The status must be on the unit before the killing hit, because the same ability raised the
    // first victim a moment ago.
    Apply(summoned, statusDatabase->Search("summon_sickness"));
    ability->ApplyEffects(summoned);
    EXPECT_FALSE(summoned->IsAvailable());
    EXPECT_EQ(created.size(), 1u);
}

// No battle scene is entered, so the requested team 1 is set aside and the unit joins a team with
// id 0 that has no main building.
TEST_F(Feedback, CreateUnitOutsideBattleGivesARecruitTeamZeroWithoutMainBuilding) {
    w.world.templates().Add(
        "units/test_default",
        nlohmann::json::parse(R"({"id": "unit", "name": "Unit", "components": [{"type": "AIUnit"}]})"));
    unitDatabase->unitDefaultPrefab = w.world.templates().Get("units/test_default");
    unitDatabase->map["pikeman"] = Data(120);
    auto* controller = w.world.CreateGameObject("Level")->AddComponent<LevelController>();
    // Called on the controller directly; no level has been set, so creating a unit must work
    // without one.
    AIUnit* unit = controller->CreateUnit(1, "pikeman", {1, 0, 1}, StrategyManager::Orders::Defend,
                                          UnitBehaviourTree::BehaviourType::Unset);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->Team());
    EXPECT_EQ(unit->GetTeamId(), 0);
    EXPECT_FALSE(unit->Team()->mainBuilding);
    EXPECT_FALSE(unit->CanBeTargeted()) << "the template has no collider";
}

} // namespace
