// Per-frame cost of the timing module: 10,000 running tweens, 10,000 routines waiting on game time.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/time/TweenManager.h"
#include "engine/time/Tweens.h"

namespace {

constexpr int kCount = 10000;

// Does nothing itself; it gives the routines a component to belong to.
struct Owner : Engine::Component {};

void TweensPerFrame(benchmark::State& state) {
    Engine::Time::ResetForTests();
    Engine::World world;
    Engine::World::SetCurrent(&world);
    // Sized once and never grown: the tweens below keep pointers to its elements, which a
    // reallocation would leave dangling.
    std::vector<float> values(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Looping for ever keeps all 10,000 running however long the benchmark lasts. Durations
        // run from 1 to 7 s by index, so the tweens don't all turn round in the same frame.
        Engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                           1.0f + static_cast<float>(i % 7))
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetEase(Engine::Ease::OutQuad);
    }
    auto& manager = world.GetOrAddService<Engine::TweenManager>();
    for (auto _ : state) {
        // Time moves first, so that the update after it sees a new frame.
        Engine::Time::BeginFrame(1.0f / 60.0f);
        manager.Update();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(TweensPerFrame)->Unit(benchmark::kMicrosecond);

// At 1/60 s a frame this wait would take 60 billion frames, so no routine finishes and the number
// waiting stays at kCount.
Engine::Routine WaitLong() {
    co_await Engine::WaitForSeconds(1.0e9f);
}

void SuspendedRoutinesPerFrame(benchmark::State& state) {
    Engine::Time::ResetForTests();
    Engine::World world;
    Engine::World::SetCurrent(&world);
    Owner& owner = *world.CreateGameObject("owner")->AddComponent<Owner>();
    for (int i = 0; i < kCount; ++i) Engine::StartCoroutine(owner, WaitLong());
    // The scheduler is driven directly, without a runtime, so other per-frame work stays out of
    // the figure.
    auto& scheduler = world.GetOrAddService<Engine::RoutineScheduler>();
    for (auto _ : state) {
        Engine::Time::BeginFrame(1.0f / 60.0f);
        scheduler.RunRoutinesSlot();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(SuspendedRoutinesPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
