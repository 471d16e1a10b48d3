/*
 * Drives units through GameUpdate by hand and checks when their abilities start, fire and cool
 * down, and whom they hit. The first half is about timing: Run numbers the updates, RecordingUnit
 * notes the number in which a cast fires, and the expectations are lists of those numbers. The
 * second half, from Delivery on, looks at health and visuals after a cast. Two facts run through
 * both: a caster needs a target on its aggro table before it starts, and the update that starts an
 * ability does not yet advance its cast, so even an instant one takes two updates.
 */
#include "tests/game/combat/TargetingFixture.h"

#include <cmath>

#include "game/foundation/core/Pool.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/RegisterFoundationComponents.h"

namespace {

using namespace CombatTesting;

// Records the update in which each cast fired.
class RecordingUnit : public Unit {
public:
    // The number of the update under way. Run raises it after GameUpdate returns, so a cast that
    // fires in the first update is recorded as 0.
    int frame = 0;
    std::vector<int> fired;
    // Replaces the unit's own reaction to a cast and keeps just the number. Damage does not pass
    // through here, as the enemy still loses health.
    void Attack(::Ability* ability, ITargetable* target) override {
        (void)ability;
        (void)target;
        fired.push_back(frame);
    }
};

class CastCycle : public TargetingFixture {
protected:
    // A caster engaged on a sturdy enemy in range, its one ability started in update 0.
    RecordingUnit* Engaged(std::shared_ptr<AbilityData> data) {
        auto* caster = Place<RecordingUnit>(0, {0, 0, 0});
        caster->Combat()->AddAbility("a", std::move(data));
        // At a distance of 2 the enemy counts as in range for the 1.5 used with this helper. Its
        // large health outlasts all casts, so no death ends a cycle early.
        enemy = Place(1, {0, 0, 2}, Fighter(100000));
        caster->Combat()->AddAggro(enemy, 1);
        return caster;
    }
    // The frame number carries on between calls: a run of 1 and then one of 23 cover the updates 0
    // to 23.
    void Run(RecordingUnit* caster, int frames, float delta) {
        for (int i = 0; i < frames; ++i) {
            caster->GameUpdate(delta);
            ++caster->frame;
        }
    }
    Unit* enemy = nullptr;
};

// The suite reads as the class it tests; the real class is ::Ability here.
using Ability = CastCycle;

// Melee takes range, cooldown and cast time. At 0.25 s an update, the cast begun in update 0 is
// full in update 2. The 2 s cooldown then lasts through update 10, which starts the next cast, and
// that one fires in update 12.
TEST_F(Ability, FiresAtHalfThreeAndFiveAndAHalf) {
    RecordingUnit* caster = Engaged(Melee(1.5f, 2.0f, 0.5f));
    Run(caster, 1, 0.25f);
    ASSERT_TRUE(AbilityOf(caster).IsActive()) << "started in the first update";
    Run(caster, 23, 0.25f);
    // Updates 2, 12 and 22 after the start are 0.5, 3.0 and 5.5 s after it.
    EXPECT_EQ(caster->fired, (std::vector<int>{2, 12, 22}));
    EXPECT_EQ(enemy->Health(), 100000 - 3 * 10);
}

// The first cast takes exactly 30 updates, so the one beyond 120 + 30 = 150 falls in the cooldown.
// A sixtieth has no exact float value, so the round number cannot be expected.
TEST_F(CastCycle, AtSixtyFramesASecondFiresAtThirtyThenEveryHundredAndFiftyOne) {
    RecordingUnit* caster = Engaged(Melee(1.5f, 2.0f, 0.5f));
    // These are the updates 0 to 332, so the third cast fires in the very last one: 30 + 2 * 151 =
    // 332.
    Run(caster, 333, 1.0f / 60.0f);
    EXPECT_EQ(caster->fired, (std::vector<int>{30, 181, 332}));
}

TEST_F(CastCycle, NoCastTimeCompletesInTheFirstUpdateAfterActivation) {
    RecordingUnit* caster = Engaged(Melee(1.5f, 1.0f, 0.0f));
    Run(caster, 1, 0.25f);
    EXPECT_TRUE(AbilityOf(caster).IsActive());
    EXPECT_TRUE(caster->fired.empty());
    Run(caster, 1, 0.25f);
    EXPECT_EQ(caster->fired, (std::vector<int>{1}));
    // The cooldown is still whole after the update that fired. Its countdown begins with the next
    // one.
    EXPECT_EQ(AbilityOf(caster).Cooldown(), 1.0f);
}

// True stops the cast through Kill, false through Cancel. Both must leave the same state behind.
class StopCast : public CastCycle, public ::testing::WithParamInterface<bool> {};

TEST_P(StopCast, StopsTheCastAndKeepsTheCooldown) {
    RecordingUnit* caster = Engaged(Melee(1.5f, 2.0f, 0.5f));
    // Update 0 starts the cast and update 1 brings it to 0.25 of 0.5 s, so it is stopped halfway.
    Run(caster, 2, 0.25f);
    ::Ability& ability = AbilityOf(caster);
    ASSERT_EQ(ability.CastProgress(), 0.25f);
    const float cooldown = ability.Cooldown();
    if (GetParam()) {
        ability.Kill();
    } else {
        ability.Cancel();
    }
    EXPECT_FALSE(ability.IsActive());
    EXPECT_EQ(ability.CastProgress(), 0.0f);
    EXPECT_EQ(ability.Cooldown(), cooldown);
    // Without a restarted cooldown it starts again at once and fires a full cast later.
    Run(caster, 3, 0.25f);
    // The cast was stopped after update 1. Update 2 starts a new one, which must begin from zero:
    // 0.25 s in update 3 and 0.5 s in update 4.
    EXPECT_EQ(caster->fired, (std::vector<int>{4}));
}

INSTANTIATE_TEST_SUITE_P(Table, StopCast, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kill" : "Cancel"; });

TEST_F(CastCycle, MovingCancelsOnlyInterruptableCasts) {
    auto* caster = Place<RecordingUnit>(0, {0, 0, 0});
    auto steady = Melee(1.5f, 2.0f, 1.0f);
    auto fragile = Melee(1.5f, 2.0f, 1.0f);
    fragile->interruptable = true;
    // The order of adding gives the indices that AbilityOf uses below: 0 is steady, 1 is fragile.
    caster->Combat()->AddAbility("steady", steady);
    caster->Combat()->AddAbility("fragile", fragile);
    Unit* target = Place(1, {0, 0, 2});
    caster->Combat()->AddAggro(target, 1);
    Run(caster, 2, 0.25f);
    // Called directly, without moving the unit. Both casts stand at 0.25 of 1 s here, so neither
    // could have ended by itself.
    caster->Combat()->OnUnitMove();
    EXPECT_TRUE(AbilityOf(caster, 0).IsActive());
    EXPECT_FALSE(AbilityOf(caster, 1).IsActive());
    EXPECT_EQ(AbilityOf(caster, 1).CastProgress(), 0.0f);
}

TEST_F(CastCycle, ARemovedAbilityStillRunsItsPassThenGoes) {
    RecordingUnit* caster = Engaged(Melee(1.5f, 1.0f, 0.0f));
    Run(caster, 1, 0.25f);
    // Removal takes effect in the next update. Until then the ability stays in the list, so its
    // cast can still fire.
    caster->Combat()->RemoveAbility("a");
    // A name that was not added is ignored.
    caster->Combat()->RemoveAbility("nonesuch");
    EXPECT_EQ(caster->Combat()->Abilities().size(), 1u);
    Run(caster, 1, 0.25f);
    EXPECT_EQ(caster->fired, (std::vector<int>{1}));
    EXPECT_TRUE(caster->Combat()->Abilities().empty());
    Run(caster, 1, 0.25f);
    // With no ability left the range is the lowest float, which lies below any distance.
    EXPECT_EQ(caster->Combat()->GetAbilityRange(), std::numeric_limits<float>::lowest());
}

TEST_F(CastCycle, AMeleeWhoseTargetLeftRangeHitsNothingButStillAttacksAndCoolsDown) {
    RecordingUnit* caster = Engaged(Melee(1.5f, 2.0f, 0.5f));
    Run(caster, 1, 0.25f);
    // The enemy leaves after the cast has started. Range is looked at again when the cast
    // completes, so the blow misses, but the attack and the cooldown still follow.
    enemy->transform().SetPosition({0, 0, 6});
    Run(caster, 2, 0.25f);
    EXPECT_EQ(caster->fired, (std::vector<int>{2}));
    EXPECT_EQ(enemy->Health(), 100000);
    EXPECT_EQ(AbilityOf(caster).Cooldown(), 2.0f);
}

TEST_F(CastCycle, ASelfOrFriendlyPlainAbilityNeedsATargetInRangeAndLandsOnTheCaster) {
    for (AbilityData::Target aim : {AbilityData::Target::Self, AbilityData::Target::Friendly}) {
        auto data = Melee(1.5f, 10.0f, 0.0f, {Hit(10)});
        data->target = aim;
        // Spreads the two rounds at least 100 apart, so that units left from the first are out of
        // reach in the second.
        auto* caster = Place<RecordingUnit>(0, {0, 0, 100.0f * static_cast<float>(aim)});
        caster->Combat()->AddAbility("self", data);
        Run(caster, 3, 0.25f);
        EXPECT_TRUE(caster->fired.empty()) << "no target, no cast";
        Unit* target = Place(1, caster->transform().position() + Engine::Vector3(0, 0, 2));
        caster->Combat()->AddAggro(target, 1);
        Run(caster, 2, 0.25f);
        EXPECT_EQ(caster->fired.size(), 1u);
        // The ability aimed at the caster's own side takes 10 from the caster, while the enemy who
        // made the cast possible keeps its full 100.
        EXPECT_EQ(caster->Health(), 90);
        EXPECT_EQ(target->Health(), 100);
    }
}

TEST_F(CastCycle, AStunBlocksEveryStartWhileTheCastUnderWayFinishes) {
    // Without a cooldown the ability starts again at the first chance, so a delay can only come
    // from the stun.
    RecordingUnit* caster = Engaged(Melee(1.5f, 0.0f, 0.5f));
    Run(caster, 1, 0.25f);
    // Applied after update 0, when the first cast is already under way.
    Apply(caster, Status({EffectType::Stun}, 0.0f, StatOperation::Additive, 2.0f, "stun"));
    ASSERT_TRUE(caster->HasActiveEffect(EffectType::Stun));
    int firstStartAfter = -1;
    bool startedWhileStunned = false;
    for (int i = 0; i < 16 && firstStartAfter < 0; ++i) {
        // Both states are read before the update and compared with the state after it, which tells
        // a new start from a cast that was merely still running.
        const bool stunned = caster->HasActiveEffect(EffectType::Stun);
        const bool wasActive = AbilityOf(caster).IsActive();
        Run(caster, 1, 0.25f);
        const bool started = AbilityOf(caster).IsActive() && !wasActive;
        if (started && stunned) startedWhileStunned = true;
        // Run has already raised the frame number, so one is taken off to name the update that
        // started the cast.
        if (started && !stunned) firstStartAfter = caster->frame - 1;
        if (!stunned && !started) ADD_FAILURE() << "no start in the first update after the stun, " << i;
    }
    EXPECT_EQ(caster->fired.front(), 2) << "the cast under way finished";
    EXPECT_FALSE(startedWhileStunned);
    // Two seconds of stun at 0.25 s a step.
    EXPECT_EQ(firstStartAfter, 9);
}

// Delivery.

class Delivery : public TargetingFixture {
protected:
    // The visual's template names its component by type, so that type must be registered before
    // the template is used.
    Delivery() { RegisterFoundationComponents(w.registry()); }
    Engine::TemplateRef VfxTemplate() {
        w.world.templates().Add("vfx/test", nlohmann::json::parse(R"({"id": "fx", "name": "Fx",
            "components": [{"type": "PoolableVFX", "fields": {"applicationBone": 0}}]})"));
        return w.world.templates().Get("vfx/test");
    }
    // A prefab may have no pool at all, which counts as no active copies.
    static size_t ActiveCopies(const Engine::TemplateRef& prefab) {
        Pool<PoolableVFX>* pool = PoolManager::GetPool<PoolableVFX>(prefab);
        return pool ? pool->activeObjects.size() : 0u;
    }
};

TEST_F(Delivery, AConeOfNinetyHitsFortyDegreesOffAndMissesFifty) {
    auto data = Melee(1.5f, 5.0f, 0.0f);
    // The 90 degrees are the full width, 45 to each side of the line to the target. A unit 40
    // degrees off is hit and one at 50 is not.
    data->impact = AbilityData::Impact::Cone;
    data->coneAngle = 90.0f;
    Unit* caster = Place(0, {0, 0, 0});
    caster->Combat()->AddAbility("cone", data);
    Unit* aimed = Place(1, {0, 0, 1.5f});
    const float r = 1.5f;
    // Divides by the degrees in a radian. Sine for x and cosine for z then place a unit 1.5 away
    // at that angle from the z axis, along which the caster aims.
    const float d40 = 40.0f / 57.29578f, d50 = 50.0f / 57.29578f;
    Unit* at40 = Place(1, {r * std::sin(d40), 0, r * std::cos(d40)});
    Unit* at50 = Place(1, {-r * std::sin(d50), 0, r * std::cos(d50)});
    // Less than 8 degrees off the aim line, so it is spared for its team and not for its angle.
    Unit* ally = Place(0, {0.2f, 0, 1.5f});
    caster->Combat()->AddAggro(aimed, 1);
    caster->GameUpdate(0.25f);
    caster->GameUpdate(0.25f);
    EXPECT_EQ(aimed->Health(), 90);
    EXPECT_EQ(at40->Health(), 90);
    EXPECT_EQ(at50->Health(), 100);
    EXPECT_EQ(ally->Health(), 100);
}

// The angle here runs from the aim line to one edge. The point (1, 0, 1) lies 45 degrees off, so
// it is outside at 44 and inside at 46.
struct ConeCase {
    const char* name;
    Engine::Vector3 point;
    Engine::Vector3 direction;
    float maxAngle;
    bool inside;
};

// A zero vector has no angle and is treated as lying on the aim line. The comparison is strict, so
// even that is outside a cone of 0 degrees.
const ConeCase kCones[] = {
    {"APointAtTheOriginIsInsideAnOpenCone", {0, 0, 0}, {0, 0, 1}, 10.0f, true},
    {"APointAtTheOriginIsOutsideAClosedCone", {0, 0, 0}, {0, 0, 1}, 0.0f, false},
    {"NoDirectionCountsAsInsideAnOpenCone", {1, 0, 0}, {0, 0, 0}, 1.0f, true},
    {"TheAimLineItselfIsInside", {0, 0, 5}, {0, 0, 1}, 1.0f, true},
    {"TheEdgeIsOutside", {1, 0, 1}, {0, 0, 1}, 44.0f, false},
    {"JustInsideTheEdge", {1, 0, 1}, {0, 0, 1}, 46.0f, true},
    {"BehindIsOutside", {0, 0, -1}, {0, 0, 1}, 179.0f, false},
};

class Cone : public ::testing::TestWithParam<ConeCase> {};

TEST_P(Cone, TellsWhetherThePointIsInside) {
    const ConeCase& c = GetParam();
    EXPECT_EQ(::Ability::IsPointInsideCone(c.point, {0, 0, 0}, c.direction, c.maxAngle), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Table, Cone, ::testing::ValuesIn(kCones),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Delivery, AnAreaSkipsTheOwnTeamAndTheFallen) {
    auto data = Melee(1.5f, 5.0f, 0.0f);
    data->impact = AbilityData::Impact::AoE;
    // Measured around the target at z = 2, not around the caster. The neighbours at distance 1 are
    // within it, the last unit at 2.6 is not.
    data->aoeRadius = 2.0f;
    Unit* caster = Place(0, {0, 0, 0});
    caster->Combat()->AddAbility("area", data);
    Unit* target = Place(1, {0, 0, 2});
    Unit* beside = Place(1, {1, 0, 2});
    Unit* ally = Place(0, {-1, 0, 2});
    Unit* fallen = Place(1, {0, 0, 3});
    Unit* outside = Place(1, {0, 0, 4.6f});
    fallen->ForceKill();
    caster->Combat()->AddAggro(target, 1);
    caster->GameUpdate(0.25f);
    caster->GameUpdate(0.25f);
    EXPECT_EQ(target->Health(), 90);
    EXPECT_EQ(beside->Health(), 90);
    EXPECT_EQ(ally->Health(), 100);
    EXPECT_EQ(fallen->Health(), 0);
    EXPECT_EQ(outside->Health(), 100);
    // Each hit one gets the caster's aggro.
    EXPECT_EQ(beside->Combat()->AggroTable().size(), 1u);
}

class RangeDeath : public Delivery, public ::testing::WithParamInterface<AbilityData::Impact> {};

TEST_P(RangeDeath, ARangeCastOnATargetThatDiedStillShowsItsVisual) {
    auto data = Melee(5.0f, 5.0f, 0.5f);
    data->type = AbilityData::Type::Range;
    data->impact = GetParam();
    data->aoeRadius = 2.0f;
    data->spellVfx = VfxTemplate();
    Unit* caster = Place(0, {0, 0, 0});
    caster->Combat()->AddAbility("spell", data);
    Unit* target = Place(1, {0, 0, 3});
    Unit* beside = Place(1, {1, 0, 3});
    caster->Combat()->AddAggro(target, 1);
    caster->GameUpdate(0.25f);
    // The target dies after the start and before the cast completes in the third update, so the
    // spell goes to the place where it fell.
    target->ForceKill();
    caster->GameUpdate(0.25f);
    caster->GameUpdate(0.25f);
    EXPECT_EQ(AbilityOf(caster).Cooldown(), 5.0f) << "fired";
    // The neighbour stands 1 from the fallen target, inside the radius of 2. The area reaches it,
    // while a cast at a single target harms no one.
    EXPECT_EQ(beside->Health(), GetParam() == AbilityData::Impact::AoE ? 90 : 100);
    // Must hold before the first active object is read below.
    ASSERT_EQ(ActiveCopies(data->spellVfx), 1u);
    Pool<PoolableVFX>* pool = PoolManager::GetPool<PoolableVFX>(data->spellVfx);
    EXPECT_EQ(pool->activeObjects[0]->transform().position(), (Engine::Vector3{0, 0, 3}));
}

INSTANTIATE_TEST_SUITE_P(Table, RangeDeath,
                         ::testing::Values(AbilityData::Impact::Target, AbilityData::Impact::AoE),
                         [](const auto& info) {
                             return info.param == AbilityData::Impact::AoE ? "AoE" : "Target";
                         });

TEST_F(Delivery, AMissingShotTemplateWarnsOnceSkipsTheShotAndStillCoolsDown) {
    auto data = Melee(8.0f, 0.5f, 0.0f);
    data->type = AbilityData::Type::Projectile;
    Unit* caster = Place(0, {0, 0, 0});
    caster->Combat()->AddAbility("shot", data);
    Unit* target = Place(1, {0, 0, 4});
    caster->Combat()->AddAggro(target, 1);
    // These 3 s hold four casts, in updates 1, 4, 7 and 10, so a single warning shows that it is
    // not repeated. Update 11 leaves 0.25 s of cooldown.
    for (int i = 0; i < 12; ++i) caster->GameUpdate(0.25f);
    EXPECT_EQ(target->Health(), 100);
    EXPECT_EQ(w.captured.sink->Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(w.captured.sink->Contains("projectile"));
    EXPECT_GT(AbilityOf(caster).Cooldown(), 0.0f);
}

} // namespace
