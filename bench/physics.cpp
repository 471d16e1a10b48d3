#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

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
    if (dynamic) o->AddComponent<Rigidbody>();
}

// 500 dynamic spheres raining onto 1,000 static boxes; one iteration is 1 s of game time (50 steps).
void BM_StepDynamicSpheres(benchmark::State& state) {
    Time::ResetForTests();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        World::SetCurrent(world.get());
        uint32_t seed = 1;
        AddBox(*world, {0, -0.5f, 0}, {120, 1, 120});
        for (int i = 0; i < 999; ++i) {
            AddBox(*world, {Uniform(seed, -50, 50), Uniform(seed, 0, 2), Uniform(seed, -50, 50)}, {1, 1, 1});
        }
        for (int i = 0; i < 500; ++i) {
            AddSphere(*world, {Uniform(seed, -40, 40), Uniform(seed, 3, 10), Uniform(seed, -40, 40)}, 0.4f,
                      true);
        }
        auto& physics = world->GetOrAddService<PhysicsWorld>();
        physics.Sync();
        state.ResumeTiming();
        for (int step = 0; step < 50; ++step) physics.Step(0.02f);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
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

} // namespace
