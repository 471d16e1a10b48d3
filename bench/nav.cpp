/*
 * Times navigation on one seeded field: a crowd crossing it, a rebuild of a small area, a full
 * scan, and battle units that also use physics. Field builds the ground and obstacles, scans them
 * and keeps its world current until it is destroyed, so each benchmark declares it before creating
 * objects of its own. The two crowds give destinations to path agents and then step the runtime;
 * the other two call NavWorld directly.
 */
#include <array>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/nav/LocalAvoidance.h"
#include "engine/nav/NavGround.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/PathAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

// A 100 m x 100 m field with 50 obstacles of 2 m, scanned.
struct Field {
    // Declared before runtime, which is built from it; members are destroyed in reverse, so the
    // runtime goes first.
    World world;
    Runtime runtime{world};
    NavWorld* nav = nullptr;

    Field() {
        World::SetCurrent(&world);
        Time::ResetForTests();
        world.CreateGameObject("ground")->AddComponent<NavGround>()->size = {100, 0, 100};
        // The fixed seed gives every benchmark and every run the same obstacle layout, which keeps
        // the figures comparable. Adding or reordering draws moves the obstacles.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> spot(-40, 40);
        for (int i = 0; i < 50; ++i) {
            auto* o = world.CreateGameObject("obstacle")->AddComponent<NavObstacle>();
            o->size = {2, 2, 2};
            o->transform().SetPosition({spot(rng), 1, spot(rng)});
        }
        nav = &world.GetOrAddService<NavWorld>();
        // Scanned last, once the ground and the obstacles are in place.
        nav->Scan();
    }
    ~Field() { World::SetCurrent(nullptr); }
};

void BM_Crowd200Crossing(benchmark::State& state) {
    Field f;
    std::vector<PathAgent*> agents;
    std::vector<Vector3> ends;
    for (int i = 0; i < 200; ++i) {
        // Even agents start at x = -46 and odd ones at x = 46, two to a row. The integer division
        // gives both the same z: agents 0 and 1 stand at -45, agents 198 and 199 at 44.1. Each
        // pair therefore meets head on in the middle.
        float side = i % 2 ? 1.0f : -1.0f;
        float z = -45.0f + static_cast<float>(i / 2) * 0.9f;
        GameObject* go = f.world.CreateGameObject("agent");
        go->transform().SetPosition({46 * side, 0, z});
        auto* a = go->AddComponent<PathAgent>();
        go->AddComponent<LocalAvoidance>();
        a->maxSpeed = 3.5f;
        agents.push_back(a);
        ends.push_back({-46 * side, 0, z});
    }
    for (auto _ : state) {
        // Each agent heads for the far side, and back once there; the same destination every frame.
        for (size_t i = 0; i < agents.size(); ++i) {
            // Flipping the sign of x swaps the two sides, so the crowd keeps crossing however many
            // iterations are run.
            if (agents[i]->reachedEndOfPath()) ends[i].x = -ends[i].x;
            agents[i]->SetDestination(ends[i]);
        }
        f.runtime.Step(1.0f / 60);
    }
    state.SetLabel("200 agents, one frame");
}
BENCHMARK(BM_Crowd200Crossing)->Unit(benchmark::kMillisecond);

void BM_RebuildOneTile(benchmark::State& state) {
    Field f;
    Bounds inside({-42, 1, -42}, {0.5f, 2, 0.5f}); // well inside the corner tile
    // Nothing in the field changes between iterations, so each one rebuilds the same area from the
    // same input.
    for (auto _ : state) f.nav->UpdateGraphs(inside);
    state.counters["tiles"] = f.nav->tilesRebuilt();
}
BENCHMARK(BM_RebuildOneTile)->Unit(benchmark::kMillisecond);

void BM_FullScan(benchmark::State& state) {
    Field f;
    for (auto _ : state) f.nav->Scan();
    state.counters["tiles"] = f.nav->tilesRebuilt();
}
BENCHMARK(BM_FullScan)->Unit(benchmark::kMillisecond);

// A battle unit on the crowd: a kinematic capsule that looks at what lies within 3 m once per physics
// step and walks to a new spot every 3 s.
class CrowdUnit : public Component {
public:
    PathAgent* agent = nullptr;
    std::mt19937* rng = nullptr;
    float nextPick = 0;
    // Points to one total shared by the whole crowd, as rng points to one generator; both must be
    // set before the first step, since neither is checked for null.
    int64_t* found = nullptr;

    void FixedUpdate() override {
        *found += Physics::OverlapSphereNonAlloc(transform().position(), 3.0f, _buffer, LayerMask::Everything);
    }
    void Update() override {
        if (Time::time() < nextPick) return;
        nextPick = Time::time() + 3.0f;
        std::uniform_real_distribution<float> spot(-45, 45);
        agent->SetDestination({spot(*rng), 0, spot(*rng)});
    }

private:
    std::array<Collider*, 10> _buffer{};
};

// The battle series on the crowd: N units on the field, one frame of 0.02 s (one physics step) per
// iteration.
void BM_CrowdUnits(benchmark::State& state) {
    // The unit count comes from the Arg values of the registration below.
    const int count = static_cast<int>(state.range(0));
    Field f;
    GameObject* ground = f.world.CreateGameObject("groundCollider");
    // A box 1 m high centred at y = -0.5 has its top at y = 0, where the units stand.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> spot(-45, 45);
    int64_t found = 0;
    for (int i = 0; i < count; ++i) {
        GameObject* go = f.world.CreateGameObject("unit");
        go->transform().SetPosition({spot(rng), 0, spot(rng)});
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->center = Vector3(0, 0.9f, 0);
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* agent = go->AddComponent<PathAgent>();
        agent->radius = 0.4f;
        agent->maxSpeed = 3.0f;
        go->AddComponent<LocalAvoidance>();
        auto* unit = go->AddComponent<CrowdUnit>();
        unit->agent = agent;
        unit->rng = &rng;
        unit->found = &found;
        // Spreads the first picks over 3 s in slots of 0.02 s, one per frame: unit 0 picks at 0,
        // unit 75 at 1.5 s, and unit 150 shares the slot of unit 0. Without it every unit would
        // ask for a path in the same frame.
        unit->nextPick = 3.0f * static_cast<float>(i % 150) / 150.0f;
    }
    for (int i = 0; i < 10; ++i) f.runtime.Step(0.02f);
    for (auto _ : state) f.runtime.Step(0.02f);
    benchmark::DoNotOptimize(found);
    // The inverted rate is seconds divided by the value, and the 1e6 turns that into microseconds
    // per unit and frame. With 500 units and 1,000 iterations in 2 s the value is 0.5, the rate
    // 0.25 and the result 4, which is 2 ms shared by 500.
    state.counters["per_unit_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdUnits)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
