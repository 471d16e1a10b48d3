/*
 * Checks how a hit turns into lost health: scaling by the caster, scaling by the other effects in
 * the list, absorption by the receiver's armour, then rounding and clamping to the health left.
 * Some tests feed effects straight to a unit, while others go through an Ability to include the
 * caster's damage. Numbers are chosen so that a wrong order of steps or a wrong rounding gives a
 * different result. Tests of random values replay the seeded source and compare draws, so an extra
 * draw anywhere in between makes them fail.
 */
#include "tests/game/combat/CombatFixture.h"

#include "game/combat/Ability.h"

namespace {

using namespace CombatTesting;

class DamagePipeline : public CombatFixture {
protected:
    // A caster whose ability applies `list`, with the given final Damage.
    std::unique_ptr<Ability> AbilityOf(Unit* caster, std::vector<Effect> list, int32_t aggro = 0) {
        auto data = std::make_shared<AbilityData>();
        for (Effect& effect : list) data->effects.push_back({false, "", effect});
        data->aggro = aggro;
        // The ability takes the caster's combat component, so the caster must have one, as units
        // from MakeUnit do.
        return std::make_unique<Ability>("test", data, caster->Combat());
    }
};

// A hit of 30 on 20 health reports 20, and the floating text shows that clamped number, not the
// size of the hit. The result points at the unit's own status list, so it must not be read after
// the unit is gone.
TEST_F(DamagePipeline, AHitLargerThanHealthRemovesWhatIsLeftAndShowsIt) {
    Unit* unit = MakeUnit(20);
    EffectResult result = Apply(unit, Hit(30));
    EXPECT_EQ(result.damageTaken, 20);
    EXPECT_EQ(result.receiver.Get(), unit);
    EXPECT_EQ(result.statusEffects, &unit->StatusEffects());
    EXPECT_EQ(unit->Health(), 0);
    EXPECT_FALSE(unit->IsAvailable());
    EXPECT_EQ(WorldText::Spawned().count, 1);
    EXPECT_EQ(WorldText::Spawned().text, "20");
    EXPECT_FLOAT_EQ(WorldText::Spawned().pos.y, 2.5f);
    // The height is exact, while x may stray by up to 0.5 to either side.
    EXPECT_LE(std::abs(WorldText::Spawned().pos.x), 0.5f);
}

// The name becomes the suffix of the generated test, so it has to be unique in the table and made
// of letters, digits or underscores.
struct RoundingCase {
    const char* name;
    float hit;
    int32_t removed;
};

class DamageRounding : public CombatFixture, public ::testing::WithParamInterface<RoundingCase> {};

const RoundingCase kRounding[] = {
    {"TenAndAHalfRemovesTen", 10.5f, 10},
    {"ElevenAndAHalfRemovesTwelve", 11.5f, 12},
    {"ALittleUnderAHalfRemovesNothing", 0.49f, 0},
};

// Exact halves tell rounding to even from rounding up: 10.5 gives 10 and 11.5 gives 12, where
// rounding up would give 11 and 12.
TEST_P(DamageRounding, HalvesGoToTheEvenNeighbour) {
    Unit* unit = MakeUnit(100);
    EXPECT_EQ(Apply(unit, Hit(GetParam().hit)).damageTaken, GetParam().removed);
    EXPECT_EQ(unit->Health(), 100 - GetParam().removed);
}

INSTANTIATE_TEST_SUITE_P(Table, DamageRounding, ::testing::ValuesIn(kRounding),
                         [](const auto& info) { return std::string(info.param.name); });

// Each armour takes its share of what the one before it left: 40 becomes 30, then 22.5, which
// rounds to the even 22. Adding the two shares first would leave 20 instead.
TEST_F(DamagePipeline, MultiplicativeArmoursAbsorbTheirShareInTurn) {
    Unit* one = MakeUnit(100);
    one->ApplyStatusEffect(Armour(0.25f));
    EXPECT_EQ(Apply(one, Hit(40)).damageTaken, 30);

    Unit* two = MakeUnit(100);
    two->ApplyStatusEffect(Armour(0.25f));
    two->ApplyStatusEffect(Armour(0.25f));
    EXPECT_FLOAT_EQ(UnitEffectsManager::ReceiveEffect(Hit(40), two->GetAllEffects()), 22.5f);
    EXPECT_EQ(Apply(two, Hit(40)).damageTaken, 22);
    EXPECT_EQ(two->Health(), 78);
}

// A share of 1.5 would turn the hit of 20 into -10, so the result is held at 0. The unit is
// wounded to 60 beforehand because at full health an accidental heal would not show.
TEST_F(DamagePipeline, AnArmourAboveTheHitStopsItWithoutHealing) {
    Unit* unit = MakeUnit(100);
    unit->ModifyHealth(-40.0f);
    unit->ApplyStatusEffect(Armour(1.5f));
    // The listener is added after the wound and the armour, so it counts just what the hit itself
    // causes.
    int events = 0;
    unit->onHealthChanged.Add([&](float) { ++events; });
    EffectResult result = Apply(unit, Hit(20));
    EXPECT_EQ(result.damageTaken, 0);
    EXPECT_EQ(unit->Health(), 60);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(WorldText::Spawned().count, 0);
    EXPECT_FLOAT_EQ(UnitEffectsManager::ReceiveEffect(Hit(20), unit->GetAllEffects()), 0.0f);
}

// Follows one hit through each stage: 5 plus the caster's damage of 10 is 15, doubled by the
// Damage entry to 30, then cut by two quarter armours to 22.5 and 16.875. Rounding happens once,
// at the end, and removes 17.
TEST_F(DamagePipeline, TwoArmoursLeaveSeventeen) {
    Unit* caster = MakeUnit(Data(100, 10.0f), 0);
    Unit* target = MakeUnit(100, 1);
    target->ApplyStatusEffect(Armour(0.25f));
    target->ApplyStatusEffect(Armour(0.25f));
    auto ability =
        AbilityOf(caster, {Hit(5), MakeEffect({EffectType::Damage}, 2.0f, StatOperation::Multiplicative)});

    // A working copy is scaled here; the last check of the test reads the definition again and
    // still finds 5.
    std::vector<Effect> scaled = ability->Data()->effectsForApplying();
    ability->ModifyByCaster(scaled);
    EXPECT_FLOAT_EQ(scaled[0].value, 15.0f);
    Ability::ModifyEffects(scaled);
    EXPECT_FLOAT_EQ(scaled[0].value, 30.0f);
    EXPECT_FLOAT_EQ(UnitEffectsManager::ReceiveEffect(scaled[0], target->GetAllEffects()), 16.875f);

    EffectResult result = target->ApplyEffects(scaled);
    EXPECT_EQ(result.damageTaken, 17);
    EXPECT_EQ(target->Health(), 83);
    // The instant Damage entry only scaled the hit; the receiver keeps its two armours alone.
    EXPECT_EQ(target->StatusEffects().size(), 2u);

    // A fresh target with the same armour goes through the ability's own ApplyEffects, which must
    // match the stages run by hand above.
    Unit* second = MakeUnit(100, 1);
    second->ApplyStatusEffect(Armour(0.25f));
    second->ApplyStatusEffect(Armour(0.25f));
    ability->ApplyEffects(second);
    EXPECT_EQ(second->Health(), 83);
    EXPECT_EQ(second->StatusEffects().size(), 2u);
    EXPECT_FLOAT_EQ(ability->Data()->effectsForApplying()[0].value, 5.0f) << "the definition stays unscaled";
}

// The entry does two jobs. It doubles this hit, (5 + 10) * 2 = 30, and it also stays on the target
// as a status, which lifts the target's own damage from 5 to 10.
TEST_F(DamagePipeline, AnAppliedAsStatusDamageEntryAlsoBecomesADamageStatus) {
    Unit* caster = MakeUnit(Data(100, 10.0f), 0);
    Unit* target = MakeUnit(100, 1);
    auto ability =
        AbilityOf(caster, {Hit(5), Status({EffectType::Damage}, 2.0f, StatOperation::Multiplicative)});
    ability->ApplyEffects(target);
    EXPECT_EQ(target->Health(), 70);
    ASSERT_EQ(target->StatusEffects().size(), 1u);
    EXPECT_TRUE(target->StatusEffects()[0]->Data().Lists(EffectType::Damage));
    EXPECT_FLOAT_EQ(target->GetFinalStatValue(EffectType::Damage), 10.0f);
}

// The caster's damage is 0 so that the drawn number comes through unchanged.
TEST_F(DamagePipeline, ARangeValueIsDrawnFromTheSeededSource) {
    Unit* caster = MakeUnit(Data(100, 0.0f), 0);
    Effect ranged = Hit(0);
    ranged.valueType = ValueType::Range;
    ranged.valueRange = {4.0f, 8.0f};
    auto ability = AbilityOf(caster, {ranged});
    Engine::Random::InitState(3);
    const float expected = Engine::Random::Range(4.0f, 8.0f);
    // Seeding again rewinds the source, so the ability draws the same number as the line that
    // computed the expected one. The unit and the ability already exist by now and cannot use up a
    // draw.
    Engine::Random::InitState(3);
    std::vector<Effect> scaled = ability->Data()->effectsForApplying();
    ability->ModifyByCaster(scaled);
    EXPECT_FLOAT_EQ(scaled[0].value, expected);
}

// Reads three values ahead, rewinds, and then lets the effect draw. Each stat passes when its draw
// is at most 0.5 and adds a status of its own, so the list may end with zero, one or two entries.
TEST_F(DamagePipeline, AChanceOnTwoStatsIsDrawnOncePerStat) {
    Engine::Random::InitState(11);
    const float first = Engine::Random::value();
    const float second = Engine::Random::value();
    const float third = Engine::Random::value();
    Engine::Random::InitState(11);

    Unit* unit = MakeUnit(100);
    Effect buff = Status({EffectType::Speed, EffectType::Damage}, 2.0f, StatOperation::Multiplicative);
    buff.chance = true;
    buff.effectChance = 0.5f;
    Apply(unit, buff);
    const size_t expected = (first <= 0.5f ? 1u : 0u) + (second <= 0.5f ? 1u : 0u);
    EXPECT_EQ(unit->StatusEffects().size(), expected);
    // The next value matches the third one only if two were used since the rewind, so creating the
    // unit must not draw either.
    EXPECT_EQ(Engine::Random::value(), third) << "exactly two draws";
}

// The target is a melee demon, and each of the three hits fails on a different filter, so a filter
// that stops working shows up as lost health.
TEST_F(DamagePipeline, FiltersSkipReceiversOfAnotherRaceCategoryOrType) {
    Unit* unit = MakeUnit(Data(100));
    Effect humansOnly = Hit(10);
    humansOnly.specifiedRace = Race::Human;
    Effect rangedOnly = Hit(10);
    rangedOnly.effectedCategories = UnitCategory::CombatUnitRanged;
    Effect pikemenOnly = Hit(10);
    pikemenOnly.specifiedUnit = UnitType::Pikeman;
    EXPECT_EQ(Apply(unit, {humansOnly, rangedOnly, pikemenOnly}).damageTaken, 0);
    EXPECT_EQ(unit->Health(), 100);
    EXPECT_EQ(WorldText::Spawned().count, 0);
}

// Half of 100 plus 2.5 is 52.5, which rounds to the even 52. Raising the maximum by 10 then adds
// the same 10 to the current health.
TEST_F(DamagePipeline, AnInstantHealIsRoundedAndAMissingMaximumHealsTheGain) {
    Unit* unit = MakeUnit(100);
    unit->ModifyHealth(-50.0f);
    Apply(unit, MakeEffect({EffectType::Heal}, 2.5f));
    EXPECT_EQ(unit->Health(), 52);
    Apply(unit, MakeEffect({EffectType::MaxHealth}, 10.0f));
    EXPECT_EQ(unit->Health(), 62) << "an instant maximum adds no status, only its gain";
    EXPECT_TRUE(unit->StatusEffects().empty());
}

} // namespace
