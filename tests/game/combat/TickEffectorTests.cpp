/*
 * Steps an aura's effector by hand and counts how often it heals, read from the unit's health.
 * Cast builds the unit, the aura and the effector; Drive then updates the effector until its
 * object is switched off and reports when its applier was done and when the object went. The tests
 * vary duration, tick time and frame length, and the last one builds an area aura of its own. The
 * fixture shares its name with the class it tests, so the real one is written with a leading `::`.
 */
#include "tests/game/combat/TargetingFixture.h"

#include "engine/scene/GameObject.h"
#include "game/combat/TickEffector.h"

namespace aura {

using namespace CombatTesting;

// An aura of Heal 5 for 3 s on a unit at 50 of 100, its effector driven frame by frame.
class TickEffector : public TargetingFixture {
protected:
    ::TickEffector* Cast(float duration, float tickTime) {
        // Starting at 50 of 100 leaves room for ten heals of 5 before the maximum would hide
        // further ones.
        unit = MakeUnit(100, 0);
        unit->ModifyHealth(-50.0f);
        auto data = std::make_shared<AbilityData>();
        data->type = AbilityData::Type::Aura;
        data->target = AbilityData::Target::Self;
        data->impact = AbilityData::Impact::Target;
        data->duration = duration;
        data->tickTime = tickTime;
        data->effects.push_back({false, "", MakeEffect({EffectType::Heal}, 5.0f)});
        unit->Combat()->AddAbility("aura", data);
        auto* effector = w.world.CreateGameObject("Effector")->AddComponent<::TickEffector>();
        effector->Setup(&AbilityOf(unit), unit, nullptr);
        return effector;
    }

    // Updates until the effector has removed itself; the updates at which the applier completed and the
    // effector went, or 0 when past `limit`.
    std::pair<int, int> Drive(::TickEffector* effector, float delta, int limit) {
        // The object is fetched before the first update, because the effector removes itself
        // during one of them. For the same reason the loop checks the object before it asks the
        // effector for its applier.
        Engine::GameObject* object = &effector->gameObject();
        int completedAt = 0;
        for (int update = 1; update <= limit; ++update) {
            effector->GameUpdate(delta);
            if (!object->activeSelf()) return {completedAt, update};
            if (completedAt == 0 && effector->Applier()->IsDone()) completedAt = update;
        }
        return {completedAt, 0};
    }

    Unit* unit = nullptr;
};

// Three heals give 50 + 3 * 5 = 65. Twelve updates make up the 3 s, and the applier is found done
// in the one after them, the 13th, at 3.25 s. A third tick would fall in that same update and is
// not applied. The effector goes one update after its applier is done.
TEST_F(TickEffector, HealAuraLeavesSixtyFive) {
    ::TickEffector* effector = Cast(3.0f, 1.0f);
    const auto [completed, removed] = Drive(effector, 0.25f, 40);
    EXPECT_EQ(unit->Health(), 65) << "the cast and the ticks at 1.25 s and 2.25 s";
    EXPECT_EQ(completed, 13);
    EXPECT_EQ(removed, 14);
}

// With short frames the third tick comes before the end of the aura, so there are four heals: 50 +
// 4 * 5 = 70. The number of heals therefore depends on the frame length, not just on duration and
// tick time.
TEST_F(TickEffector, AtSixtyFramesASecondTheSameAuraAppliesFourTimes) {
    ::TickEffector* effector = Cast(3.0f, 1.0f);
    const auto [completed, removed] = Drive(effector, 1.0f / 60.0f, 400);
    EXPECT_EQ(unit->Health(), 70);
    EXPECT_EQ(completed, 182);
    EXPECT_EQ(removed, 183);
}

// A tick time of 0 means no ticks at all, not one in each update: 50 + 5 = 55. The aura still
// lives out its full duration, with the same counts as the ticking one.
TEST_F(TickEffector, AnAuraWithoutTickTimeAppliesOnlyAtTheCast) {
    ::TickEffector* effector = Cast(3.0f, 0.0f);
    const auto [completed, removed] = Drive(effector, 0.25f, 40);
    EXPECT_EQ(unit->Health(), 55);
    EXPECT_EQ(completed, 13);
    EXPECT_EQ(removed, 14);
}

// A duration of 0 means no time limit. Nine updates are 2.25 s, enough for the cast and two ticks,
// and the effector is still there to notice the death and remove itself in the next update.
TEST_F(TickEffector, AnAuraWithoutDurationAppliesUntilItsTargetDies) {
    ::TickEffector* effector = Cast(0.0f, 1.0f);
    for (int update = 0; update < 9; ++update) effector->GameUpdate(0.25f);
    EXPECT_EQ(unit->Health(), 65);
    unit->ForceKill();
    effector->GameUpdate(0.25f);
    EXPECT_FALSE(effector->gameObject().activeSelf());
}

TEST_F(TickEffector, AFriendlyAreaAuraHealsItsCasterAndTeamMatesWithinItsRadius) {
    Unit* caster = Place(0, {0, 0, 0}, Fighter());
    Unit* near = Place(0, {3, 0, 0}, Fighter());
    Unit* far = Place(0, {6, 0, 0}, Fighter());
    Unit* enemy = Place(1, {0, 0, 2}, Fighter());
    for (Unit* u : {caster, near, far, enemy}) u->ModifyHealth(-50.0f);
    auto data = std::make_shared<AbilityData>();
    data->type = AbilityData::Type::Aura;
    data->target = AbilityData::Target::Self;
    data->impact = AbilityData::Impact::AoE;
    // With an area impact this field decides who is healed, although the ability's own target is
    // the caster. The enemy at 2 is inside the radius of 4 and left out by its team; the friend at
    // 6 is left out by distance.
    data->auraTarget = AbilityData::Target::Friendly;
    data->aoeRadius = 4.0f;
    data->tickTime = 2.0f;
    data->effects.push_back({false, "", MakeEffect({EffectType::Heal}, 4.0f)});
    caster->Combat()->AddAbility("aura", data);
    auto* effector = w.world.CreateGameObject("Effector")->AddComponent<::TickEffector>();
    effector->Setup(&AbilityOf(caster), caster, nullptr);
    // The cast, and one tick once more than 2 s have run.
    for (int update = 0; update < 9; ++update) effector->GameUpdate(0.25f);
    // Two heals of 4 on top of 50.
    EXPECT_EQ(caster->Health(), 58);
    EXPECT_EQ(near->Health(), 58);
    EXPECT_EQ(far->Health(), 50);
    EXPECT_EQ(enemy->Health(), 50);
}

} // namespace aura
