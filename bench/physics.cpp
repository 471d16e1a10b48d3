/*
 * Times the physics world in three settings: falling spheres, overlap queries among static
 * colliders, and walking capsules that move and query in the same step. No runtime is involved;
 * the benchmarks fetch PhysicsWorld from the current world and step it themselves, or query
 * through Physics. Positions come from Uniform with fixed seeds, so every run sees the same scene.
 * Each world must be current before objects are added to it.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

// Advances the caller's state, wrapping at 32 bits, and scales its upper 24 bits, which a float
// holds exactly, onto the range from lo to hi. From state 1 with the range -50 to 50 the state
// becomes 1015568748 and the result is about -26.35. The sequence depends on nothing but the seed,
// so an added or moved call shifts every later draw.
float Uniform(uint32_t& state, float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

void AddBox(World& world, Vector3 position, Vector3 size) {
    GameObject* o = world.CreateGameObject("box");
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
}

void AddSphere(World& world, Vector3 position, float radius, bool dynamic) {
    GameObject* o = world.CreateGameObject("sphere");
    o->transform().SetPosition(position);
    o->AddComponent<SphereCollider>()->radius = radius;
    // Without a Rigidbody the sphere stays a static collider, as the overlap benchmark wants it.
    if (dynamic) o->AddComponent<Rigidbody>();
}

// 500 dynamic spheres raining onto 1,000 static boxes; one iteration is 1 s of game time (50 steps).
void BM_StepDynamicSpheres(benchmark::State& state) {
    Time::ResetForTests();
    for (auto _ : state) {
        // Every iteration needs a fresh world, because the spheres of the last one have already
        // fallen. Building and destroying it happens with the clock paused, leaving the 50 steps
        // as the timed part.
        state.PauseTiming();
        auto world = std::make_unique<World>();
        World::SetCurrent(world.get());
        uint32_t seed = 1;
        AddBox(*world, {0, -0.5f, 0}, {120, 1, 120});
        // 999 boxes and the ground make up the 1,000 static ones.
        for (int i = 0; i < 999; ++i) {
            AddBox(*world, {Uniform(seed, -50, 50), Uniform(seed, 0, 2), Uniform(seed, -50, 50)}, {1, 1, 1});
        }
        for (int i = 0; i < 500; ++i) {
            // The lowest sphere centre is y = 3 and the highest box top is 2.5, so with a radius
            // of 0.4 no sphere starts inside a box.
            AddSphere(*world, {Uniform(seed, -40, 40), Uniform(seed, 3, 10), Uniform(seed, -40, 40)}, 0.4f,
                      true);
        }
        auto& physics = world->GetOrAddService<PhysicsWorld>();
        // Called while the clock is paused, so that taking in the 1,500 new colliders is not
        // charged to the first step.
        physics.Sync();
        state.ResumeTiming();
        for (int step = 0; step < 50; ++step) physics.Step(0.02f);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    // Seconds divided by steps in millions gives microseconds per step: 10 iterations are 500
    // steps, and if they take 1 s the counter shows 2000.
    state.counters["per_step_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 50 / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepDynamicSpheres)->Unit(benchmark::kMillisecond);

// 1,000 sphere overlaps of radius 3 in a field of 2,000 static colliders.
void BM_OverlapSphere(benchmark::State& state) {
    Time::ResetForTests();
    World world;
    World::SetCurrent(&world);
    uint32_t seed = 7;
    for (int i = 0; i < 2000; ++i) {
        Vector3 p{Uniform(seed, -60, 60), 0, Uniform(seed, -60, 60)};
        if (i % 2) {
            AddBox(world, p, {1, 2, 1});
        } else {
            AddSphere(world, p, 0.5f, false);
        }
    }
    std::array<Collider*, 10> buffer{};
    int64_t found = 0;
    for (auto _ : state) {
        // Seeded again in each iteration, so all iterations ask the same 1,000 questions and their
        // times can be averaged.
        uint32_t probe = 3;
        for (int i = 0; i < 1000; ++i) {
            Vector3 c{Uniform(probe, -60, 60), 0, Uniform(probe, -60, 60)};
            found += Physics::OverlapSphereNonAlloc(c, 3.0f, buffer, LayerMask::Everything);
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["per_query_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000 / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::SetCurrent(nullptr);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMillisecond);

// A battle's physics: N capsule characters on a 100 m x 100 m ground, each walking slowly on its own
// heading (a new one every 2 s, back towards the middle near the edge) and looking at what lies
// within 3 m once per physics step, as units do for targeting. One iteration is one physics step.
void BM_CapsuleUnits(benchmark::State& state) {
    Time::ResetForTests();
    const int count = static_cast<int>(state.range(0));
    World world;
    World::SetCurrent(&world);
    AddBox(world, {0, -0.5f, 0}, {100, 1, 100});
    // One walker: its motor takes the input, its transform gives the position to query from, and
    // heading is in degrees about the y axis.
    struct Unit {
        CharacterMotor* motor;
        Transform* transform;
        float heading;
    };
    std::vector<Unit> units;
    uint32_t seed = 11;
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.CreateGameObject("unit");
        o->transform().SetPosition({Uniform(seed, -45, 45), 0, Uniform(seed, -45, 45)});
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->center = Vector3(0, 0.9f, 0);
        auto* motor = o->AddComponent<CharacterMotor>();
        motor->maxStableMoveSpeed = 1.5f;
        units.push_back({motor, &o->transform(), Uniform(seed, 0, 360)});
    }
    // Fetched once before the loop, so the lookup is not part of the timed step.
    auto& physics = world.GetOrAddService<PhysicsWorld>();
    std::array<Collider*, 10> buffer{};
    int64_t found = 0;
    int64_t step = 0;
    auto runStep = [&] {
        for (size_t i = 0; i < units.size(); ++i) {
            Unit& u = units[i];
            Vector3 p = u.transform->position();
            // 100 steps of 0.02 s are the 2 s between headings. Adding the index spreads the turns
            // out: unit 0 turns at step 0, unit 1 at step 99, so about a hundredth of the units
            // turn in any one step.
            if ((step + static_cast<int64_t>(i)) % 100 == 0) u.heading = Uniform(seed, 0, 360);
            // Comes after the random turn and overrides it, so a unit near the edge can't draw a
            // heading that takes it off the ground. The angle points from the unit to the origin:
            // at x = 46, z = 0 it is -90 degrees.
            if (std::fabs(p.x) > 45 || std::fabs(p.z) > 45)
                u.heading = std::atan2(-p.x, -p.z) * 57.29578f;
            u.motor->SetInputs(1, 0, Quaternion::Euler(0, u.heading, 0));
            found += Physics::OverlapSphereNonAlloc(p, 3.0f, buffer, LayerMask::Everything);
        }
        physics.Step(0.02f);
        ++step;
    };
    // Ten untimed steps let the capsules settle and start moving; step carries on counting from
    // there, so the turns stay evenly spread.
    for (int i = 0; i < 10; ++i) runStep();
    for (auto _ : state) runStep();
    benchmark::DoNotOptimize(found);
    state.counters["per_unit_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The same inversion with 1e3 gives milliseconds for a whole step, whatever the number of
    // units.
    state.counters["per_step_ms"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1e3,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::SetCurrent(nullptr);
}
BENCHMARK(BM_CapsuleUnits)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
