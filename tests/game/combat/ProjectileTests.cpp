/*
 * Fires projectiles from abilities and measures their flight in whole physics steps: how long they
 * fly, where they end, whom they hit and whether they go back to their pool. Shooting wraps a shot
 * template in an ability, Fire takes a copy from it, places and turns it and calls Setup, and
 * StepsUntilDone advances the world until the shot stops. A step number times 0.02 is the elapsed
 * time, which is where the expected counts come from. Health shows who was struck, and the active
 * copies in the hit effect's pool show whether an impact was displayed.
 */
#include "tests/game/combat/TargetingFixture.h"

#include <cmath>
#include <limits>

#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/combat/Projectile.h"
#include "game/foundation/core/Pool.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"

namespace {

using namespace CombatTesting;

// Shots of a test template fired from a projectile ability; one frame is one fixed step of 0.02 s.
class Shots : public TargetingFixture {
protected:
    Shots() {
        // Makes one world step equal to one physics step; with another frame length the step
        // counts below would no longer match the elapsed times.
        w.frameDelta = 0.02f;
        Engine::RegisterPhysicsComponents(w.registry());
        w.registry().Register<PoolableVFX>("PoolableVFX");
        // Clears the static projectile state, here and in the destructor, so nothing passes from
        // one test to the next.
        Projectile::ResetForTests();
        hitVisual = w.world.templates().Add("vfx/test_hit", nlohmann::json::parse(R"({"name": "Hit",
            "components": [{"type": "PoolableVFX"}]})"));
    }
    ~Shots() override { Projectile::ResetForTests(); }

    // A projectile template with a kinematic body and a small trigger sphere.
    Engine::TemplateRef ShotTemplate(const std::string& id, const nlohmann::json& fields) {
        // A kinematic body is not moved by gravity or pushes, only along the projectile's own
        // path. The sphere's radius of 0.15 enters the contact distances worked out in the tests.
        nlohmann::json root = nlohmann::json::parse(R"({"name": "Shot", "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "SphereCollider", "fields": {"radius": 0.15, "isTrigger": true}}]})");
        nlohmann::json projectile = {{"type", "Projectile"}, {"fields", fields}};
        // Callers that pass {} hand over a JSON null; indexing it here turns it into an object, so
        // the effect can be added either way.
        projectile["fields"]["hitEffectPrefab"] = {{"template", "vfx/test_hit"}};
        root["components"].push_back(projectile);
        return w.world.templates().Add(id, root);
    }

    std::shared_ptr<AbilityData> Shooting(Engine::TemplateRef shot, float range = 20.0f,
                                          std::vector<Effect> list = {Hit(10)}) {
        // One default Hit(10) takes a unit from 100 health to 90. The range is also the scale on
        // which an arc's fly time and height are chosen.
        auto data = Melee(range, 1.0f, 0.0f, std::move(list));
        data->type = AbilityData::Type::Projectile;
        data->projectilePrefab = std::move(shot);
        return data;
    }

    // Fired as the ability fires: placed, turned towards the target, then set up.
    Projectile* Fire(Unit* caster, ITargetable* target, Engine::Vector3 from) {
        Ability& ability = AbilityOf(caster);
        Projectile* shot = ability.CreateProjectile();
        // A template without a Projectile yields no shot, and the tests of unusable templates rely
        // on getting null here.
        if (!shot) return nullptr;
        shot->transform().SetPosition(from);
        const Engine::Vector3 to = target->GetPosition(CharacterBody::Bone::Root);
        // A zero vector has no direction to look along, so a shot fired from the target's own
        // position keeps its rotation.
        if ((to - from).sqrMagnitude() > 0.0f) shot->transform().SetRotation(Engine::Quaternion::LookRotation(to - from));
        // Setup comes last, so the flight starts from the new place and not from where a reused
        // copy was parked.
        shot->Setup(caster->GetTeamId(), caster, target, &ability);
        return shot;
    }

    size_t HitVisuals() {
        Pool<PoolableVFX>* pool = PoolManager::GetPool<PoolableVFX>(hitVisual);
        // No pool means that no effect has been shown, which counts as 0.
        return pool ? pool->activeObjects.size() : 0;
    }

    // Steps until the shot is no longer flying; the step at which it stopped, or 0 past `limit`.
    int StepsUntilDone(Projectile* shot, int limit) {
        // Counting starts at 1, which leaves 0 free to mean that the limit ran out. The shot can
        // still be read after it stops, as it is parked in its pool and not destroyed.
        for (int step = 1; step <= limit; ++step) {
            w.Step();
            if (!shot->IsFlying()) return step;
        }
        return 0;
    }

    Engine::TemplateRef hitVisual;
};

struct ArcCase {
    const char* name;
    float distance;
    float flyTime;
    float arcHeight;
};

class ArcTiming : public Shots, public ::testing::WithParamInterface<ArcCase> {};

const ArcCase ArcCases[] = {
    {"FullRange", 20.0f, 10.0f, 5.0f},
    {"HalfRange", 10.0f, 5.075f, 3.0f},
    {"PointBlank", 0.0f, 0.15f, 1.0f},
};

TEST_P(ArcTiming, AnArcMapsItsDistanceOntoFlyTimeAndHeight) {
    const ArcCase& c = GetParam();
    Unit* caster = MakeUnit(Fighter(), 0);
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/arc", {{"trajectory", 2}})));
    Unit* target = MakeUnit(Fighter(), 1);
    target->transform().SetPosition({0, 0, c.distance});
    Projectile* shot = Fire(caster, target, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->FlyTime(), c.flyTime);
    EXPECT_FLOAT_EQ(shot->ArcHeight(), c.arcHeight);
}

INSTANTIATE_TEST_SUITE_P(Distances, ArcTiming, ::testing::ValuesIn(ArcCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shots, HalfRangeArcFliesFiveSeconds) {
    Unit* caster = MakeUnit(Fighter(), 0);
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/arc", {{"trajectory", 2}})));
    Unit* target = MakeUnit(Fighter(), 1);
    target->transform().SetPosition({0, 0, 10});
    Projectile* shot = Fire(caster, target, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->FlyTime(), 5.075f);
    // Half way, z is half of the distance of 10. The path is 1.5 high there although ArcHeight is
    // 3, so the two are not the same measure.
    const Engine::Vector3 mid = shot->PathPoint(0.5f);
    EXPECT_FLOAT_EQ(mid.x, 0.0f);
    EXPECT_FLOAT_EQ(mid.y, 1.5f);
    EXPECT_FLOAT_EQ(mid.z, 5.0f);

    // Touching nothing, it impacts a quarter second after its fly time.
    EXPECT_EQ(StepsUntilDone(shot, 400), 267);
    // The limit is 5.075 + 0.25 = 5.325 s. Step 266 is at 5.32, just short of it, and step 267 at
    // 5.34 is the first past it.
    EXPECT_NEAR(shot->ElapsedFlyTime(), 5.34f, 1e-4f);
    EXPECT_EQ(HitVisuals(), 1u);
    EXPECT_FALSE(shot->gameObject().activeSelf());
}

TEST_F(Shots, AnArcOfAnAbilityWithoutRangeStillFliesAndComesBack) {
    Unit* caster = MakeUnit(Fighter(), 0);
    // With a range of 0, distance over range would be 0 / 0. The shortest time and the lowest
    // height are expected instead.
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/arc", {{"trajectory", 2}}), 0.0f));
    Unit* target = MakeUnit(Fighter(), 1);
    Projectile* shot = Fire(caster, target, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->FlyTime(), 0.15f);
    EXPECT_FLOAT_EQ(shot->ArcHeight(), 1.0f);
    // Impacts once elapsed reaches 0.4 s.
    EXPECT_EQ(StepsUntilDone(shot, 100), 20);
    // A NaN from that division would spread through the path into the transform, so the resting
    // place must be finite.
    const Engine::Vector3 p = shot->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

struct StraightCase {
    const char* name;
    // Distance per physics step and not per second: 0.2 makes 10 units in a second of 50 steps.
    float speed;
    int doneAtStep;
    size_t hitVisuals;
    float distanceOut;
};

class StraightFlight : public Shots, public ::testing::WithParamInterface<StraightCase> {};

// At the default speed the distance limit (read from the body, a step behind) comes first; slower, the
// time limit at 10.25 s.
const StraightCase StraightCases[] = {
    {"DefaultSpeedLeavesTheRange", 0.2f, 502, 0, 100.2f},
    {"SlowShotRunsOutOfTime", 0.1f, 513, 1, 51.2f},
};

TEST_P(StraightFlight, AShotTouchingNothingEndsAtItsLimit) {
    const StraightCase& c = GetParam();
    Unit* caster = MakeUnit(Fighter(), 0);
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/straight", {{"speed", c.speed}})));
    Unit* target = MakeUnit(Fighter(), 1);
    // Twice as far as a shot may fly, so the target cannot be what ends the flight.
    target->transform().SetPosition({0, 0, 200});
    Projectile* shot = Fire(caster, target, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    // At speed 0.2, step 501 reads a body at about 100 and flies on; step 502 reads 100.2 and ends
    // there without an effect. At 0.1, step 512 is at 10.24 s and step 513, at 10.26, passes 10.25
    // after 512 moves, or 51.2 units. That ending does show an effect.
    EXPECT_EQ(StepsUntilDone(shot, 600), c.doneAtStep);
    EXPECT_EQ(HitVisuals(), c.hitVisuals);
    const Engine::Vector3 forward{0, 0, 1};
    EXPECT_NEAR(Engine::Vector3::Dot(shot->transform().position(), forward), c.distanceOut, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, StraightFlight, ::testing::ValuesIn(StraightCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shots, AnArrowPassesThroughAFriendAndAnEnemyTakesTheHit) {
    Unit* caster = MakeUnit(Fighter(), 0);
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/straight", {})));
    // The friend stands in the line of fire. The shot reaches the enemy behind at 6 - 0.5 - 0.15 =
    // 5.35; at 0.2 a step, step 26 is at 5.2 and step 27 at 5.4.
    Unit* friendly = Place(0, {0, 0, 3});
    Unit* enemy = Place(1, {0, 0, 6});
    Projectile* shot = Fire(caster, enemy, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    // The spheres overlap once the body has landed at 5.4.
    EXPECT_EQ(StepsUntilDone(shot, 100), 27);
    EXPECT_EQ(friendly->Health(), 100);
    EXPECT_EQ(enemy->Health(), 90);
    EXPECT_EQ(HitVisuals(), 1u);
}

TEST_F(Shots, AWallStopsAShotAndATriggerDoesNot) {
    Unit* caster = MakeUnit(Fighter(), 0);
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/straight", {})));
    Unit* enemy = Place(1, {0, 0, 12});
    Engine::GameObject* trigger = w.world.CreateGameObject("Trigger");
    trigger->transform().SetPosition({0, 0, 3});
    auto* box = trigger->AddComponent<Engine::BoxCollider>();
    // Standing in the way at 3, this box would end the flight well before the wall if triggers
    // counted as obstacles.
    box->isTrigger = true;
    Engine::GameObject* wall = w.world.CreateGameObject("Wall");
    wall->transform().SetPosition({0, 0, 6});
    wall->AddComponent<Engine::BoxCollider>();
    Projectile* shot = Fire(caster, enemy, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    // The wall's face is at 5.5: the shot touches it once landed at 5.4.
    EXPECT_EQ(StepsUntilDone(shot, 100), 27);
    EXPECT_EQ(enemy->Health(), 100);
    EXPECT_EQ(HitVisuals(), 1u);
}

TEST_F(Shots, AHomingShotAtADeadTargetArrivesWithoutEffects) {
    Unit* caster = MakeUnit(Fighter(), 0);
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/bolt", {{"trajectory", 1}, {"speed", 0.4}})));
    Unit* enemy = Place(1, {0, 0, 8});
    Projectile* shot = Fire(caster, enemy, {0, 1, 0});
    ASSERT_NE(shot, nullptr);
    // Killed after the launch, so the shot was set up with a living target. It still flies on for
    // 20 steps of 0.4, the 8 units along z, but ends without a visual, unlike a shot that runs out
    // of time.
    enemy->ForceKill();
    const int done = StepsUntilDone(shot, 100);
    EXPECT_EQ(done, 20);
    EXPECT_EQ(HitVisuals(), 0u);
}

TEST_F(Shots, AReturnedShotStartsAFreshFlight) {
    Unit* caster = MakeUnit(Fighter(), 0);
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/arc", {{"trajectory", 2}})));
    Unit* target = MakeUnit(Fighter(), 1);
    target->transform().SetPosition({0, 0, 10});
    Projectile* first = Fire(caster, target, {0, 0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(StepsUntilDone(first, 400), 267);
    Projectile* second = Fire(caster, target, {0, 0, 0});
    EXPECT_EQ(second, first) << "the parked copy is reused";
    // Had the 5.34 s of the first flight been kept, the second would be past its limit on its
    // first step. Needing 267 steps again shows that Setup starts the clock from zero.
    EXPECT_FLOAT_EQ(second->ElapsedFlyTime(), 0.0f);
    EXPECT_EQ(StepsUntilDone(second, 400), 267);
}

TEST_F(Shots, ACurveFollowsTheChordPlusItsSidewaysAndUpwardCurves) {
    Unit* caster = MakeUnit(Fighter(), 0);
    // Sideways 2t, up 1 all along.
    nlohmann::json fields = {{"trajectory", 3}};
    // A key holds time, value and the slopes in and out. From value 0 to 2 with slope 2 throughout
    // gives 2t; two keys of value 1 with slope 0 give a constant 1.
    fields["horizontalCurve"] = {{"curve", {{0, 0, 2, 2}, {1, 2, 2, 2}}}};
    fields["verticalCurve"] = {{"curve", {{0, 1, 0, 0}, {1, 1, 0, 0}}}};
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/curve", fields)));
    Unit* target = MakeUnit(Fighter(), 1);
    target->transform().SetPosition({0, 0, 10});
    Projectile* shot = Fire(caster, target, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->FlyTime(), 5.075f);
    // At t = 0.5 the sideways curve gives 2 * 0.5 = 1, the upward one 1, and the chord half of its
    // 10.
    const Engine::Vector3 mid = shot->PathPoint(0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.y, 1.0f);
    EXPECT_FLOAT_EQ(mid.z, 5.0f);
    // Past its fly time the chord stays at the end while the curves are read at the unclamped time.
    const Engine::Vector3 late = shot->PathPoint(1.04f);
    // The result is 2 and not 2 * 1.04 = 2.08, since the curve holds the value of its last key.
    // Such times occur in flight: the quarter second after the fly time takes the ratio up to 5.32
    // / 5.075, about 1.05.
    EXPECT_FLOAT_EQ(late.x, 2.0f);
    EXPECT_FLOAT_EQ(late.z, 10.0f);

    // The body lands on the path point of each step's elapsed time.
    for (int step = 0; step < 100; ++step) w.Step();
    // After 100 steps 2 s have passed, so the ratio is 2 / 5.075 = 0.394, about 0.79 sideways and
    // 3.94 along z.
    const Engine::Vector3 expected = shot->PathPoint(shot->ElapsedFlyTime() / shot->FlyTime());
    const Engine::Vector3 at = shot->transform().position();
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
    EXPECT_FLOAT_EQ(expected.y, 1.0f);
    // StepsUntilDone counts from its own call, so the steps already taken are added: 100 + 167 =
    // 267.
    EXPECT_EQ(StepsUntilDone(shot, 400), 167) << "impacts at step 267 like any arc of 5.075 s";
}

struct ChaseCase {
    const char* name;
    int trajectory;
    int32_t health;
};

class ArcChase : public Shots, public ::testing::WithParamInterface<ChaseCase> {};

// The target steps 4 to the side after the launch. The plain arc still ends at x = 0, while the
// target's sphere begins at 4 - 1.2 = 2.8, so it misses. The homing arc ends over the target and
// takes 10 health.
const ChaseCase ChaseCases[] = {
    {"ParabolicLandsWhereTheTargetWas", 2, 100},
    {"HomingParabolicFollowsTheTarget", 4, 90},
};

TEST_P(ArcChase, AnArcAtATargetThatMovedAway) {
    const ChaseCase& c = GetParam();
    Unit* caster = Place(0, {0, 0, -30});
    caster->Combat()->AddAbility("shot", Shooting(ShotTemplate("projectiles/chase", {{"trajectory", c.trajectory}})));
    // The arc ends 1 above the centre of the target's sphere. The usual 0.5 + 0.15 = 0.65 would
    // not reach that far, while the 1.2 set below does.
    Unit* target = Place(1, {0, 0, 10});
    // Wide enough to meet the arc's end, one metre over the target's root.
    target->GetComponent<Engine::SphereCollider>()->radius = 1.2f;
    Projectile* shot = Fire(caster, target, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    target->transform().SetPosition({4, 0, 10});
    // Above 0 means that the shot ended within the 400 steps; the exact step is left open for both
    // kinds.
    EXPECT_GT(StepsUntilDone(shot, 400), 0);
    EXPECT_EQ(target->Health(), c.health);
    // Holds for the arc that misses as well, which shows its visual when its time runs out.
    EXPECT_EQ(HitVisuals(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcChase, ::testing::ValuesIn(ChaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shots, AnAreaShotHitsTheEnemiesAroundItsContactPoint) {
    Unit* caster = Place(0, {0, 0, -30});
    auto data = Shooting(ShotTemplate("projectiles/straight", {}));
    data->impact = AbilityData::Impact::AoE;
    data->aoeRadius = 2.0f;
    caster->Combat()->AddAbility("shot", data);
    // The shot stops at z = 5.4. From there the enemy beside is sqrt(1.5*1.5 + 0.6*0.6) = 1.62
    // away, inside the radius of 2. The one outside is 3.06 away, beyond it even less its own 0.5.
    // The mate, at 1.17, is in reach but on the caster's team.
    Unit* struck = Place(1, {0, 0, 6});
    Unit* beside = Place(1, {1.5f, 0, 6});
    Unit* outside = Place(1, {3, 0, 6});
    Unit* mate = Place(0, {-1, 0, 6});
    Projectile* shot = Fire(caster, struck, {0, 0, 0});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(StepsUntilDone(shot, 100), 27);
    EXPECT_EQ(struck->Health(), 90);
    EXPECT_EQ(beside->Health(), 90);
    EXPECT_EQ(outside->Health(), 100);
    EXPECT_EQ(mate->Health(), 100);
    EXPECT_EQ(HitVisuals(), 1u);
}

struct BadShotCase {
    const char* name;
    const char* components;
    // Whether Fire returns a shot at all. A Projectile without a rigid body is still copied, but
    // comes back already parked.
    bool makesACopy;
};

class BadShot : public Shots, public ::testing::WithParamInterface<BadShotCase> {};

const BadShotCase BadShotCases[] = {
    {"WithoutARigidBody", R"([{"type": "SphereCollider", "fields": {"radius": 0.15, "isTrigger": true}},
                              {"type": "Projectile"}])", true},
    {"WithoutAProjectile", R"([{"type": "Rigidbody", "fields": {"isKinematic": true}},
                               {"type": "SphereCollider", "fields": {"radius": 0.15, "isTrigger": true}}])", false},
};

TEST_P(BadShot, ATemplateThatCannotFlyWarnsOnceAndIsParkedAtOnce) {
    const BadShotCase& c = GetParam();
    nlohmann::json root = {{"name", "Shot"}, {"components", nlohmann::json::parse(c.components)}};
    Engine::TemplateRef bad = w.world.templates().Add("projectiles/bad", root);
    Unit* caster = MakeUnit(Fighter(), 0);
    caster->Combat()->AddAbility("shot", Shooting(bad));
    Unit* enemy = Place(1, {0, 0, 6});
    // The second round must not add a warning, as the count below covers both.
    for (int shotNumber = 0; shotNumber < 2; ++shotNumber) {
        Projectile* shot = Fire(caster, enemy, {0, 0, 0});
        EXPECT_EQ(shot != nullptr, c.makesACopy);
        if (shot) {
            EXPECT_FALSE(shot->IsFlying());
            EXPECT_FALSE(shot->gameObject().activeSelf()) << "back in its pool, not idle in the world";
        }
        // A working shot at the default 0.2 would cover 8 units in forty steps, past the enemy at
        // 6, so full health afterwards shows that nothing flew.
        w.Step(40);
    }
    EXPECT_EQ(enemy->Health(), 100);
    EXPECT_EQ(w.captured.sink->Count(Engine::LogType::Warning), 1u);
    // For the template without a Projectile there may be no pool at all, which counts as no active
    // copies.
    Pool<Projectile>* pool = PoolManager::GetPool<Projectile>(bad);
    EXPECT_EQ(pool ? pool->activeObjects.size() : 0u, 0u);
}

INSTANTIATE_TEST_SUITE_P(Templates, BadShot, ::testing::ValuesIn(BadShotCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
