/*
 * Times whole runtime steps of 1/60 s, once with ten thousand counting components and once with an
 * empty world, whose figure is the fixed cost of a frame. Both reset the clock and make their
 * world current before building on it, and clear that pointer before the world goes out of scope.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

class Ticker : public Engine::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_TickTenThousandComponents(benchmark::State& state) {
    Engine::Time::ResetForTests();
    Engine::World world;
    Engine::World::SetCurrent(&world);
    Engine::Runtime runtime(world);
    for (int i = 0; i < 10000; ++i) world.CreateGameObject("t")->AddComponent<Ticker>();
    // One untimed step first, so that work done once for new components stays out of the figure.
    runtime.Step(1.0f / 60.0f);
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 10000);
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_TickTenThousandComponents)->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrame(benchmark::State& state) {
    Engine::Time::ResetForTests();
    Engine::World world;
    Engine::World::SetCurrent(&world);
    Engine::Runtime runtime(world);
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_EmptySceneFrame);

}  // namespace
