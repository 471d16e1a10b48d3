/*
 * Times one tick of a scene manager that calls GameUpdate on ten thousand subscribed components.
 * The manager is ticked directly with a fixed delta and no runtime, so the figure is the cost of
 * walking the set and making the calls. Shared state is reset before the world is built and after
 * it is destroyed.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/foundation/core/IUpdatable.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/scenes/CoreSceneManager.h"

namespace {

class BenchSceneManager : public CoreSceneManager {
public:
    // Overridden to do nothing, so the manager starts with no scene set up and serves purely as an
    // update set.
    void Init() override {}
};

class Subscriber : public Engine::Component, public IUpdatable {
public:
    // Adds up the delta, about the least work a subscriber can do, so the dispatch dominates the
    // time.
    void GameUpdate(float deltaTime) override { total += deltaTime; }
    float total = 0;
};

// The scene manager's update set with 10,000 subscribed components, ticked once per iteration; a
// battle's units, actors and effects all tick through it.
void BM_UpdateSetTenThousand(benchmark::State& state) {
    constexpr int count = 10000;
    Engine::Time::ResetForTests();
    The::ResetForTests();
    PoolManager::ResetForTests();
    CoreSceneManager::ResetForTests();
    {
        Engine::World world;
        Engine::World::SetCurrent(&world);
        auto* manager = world.CreateGameObject("Manager")->AddComponent<BenchSceneManager>();
        std::vector<Subscriber*> subscribers;
        for (int i = 0; i < count; ++i) {
            subscribers.push_back(world.CreateGameObject("s")->AddComponent<Subscriber>());
            manager->SubscribeForUpdate(subscribers.back());
        }
        // The first tick after subscribing is left untimed, so work done once for new subscribers
        // isn't counted.
        manager->GameUpdate(0.02f);
        for (auto _ : state) manager->GameUpdate(0.02f);
        benchmark::DoNotOptimize(subscribers.front()->total);
        // Seconds divided by calls in billions gives nanoseconds per call: a tick of 50
        // microseconds over 10,000 subscribers shows as 5.
        state.counters["per_subscriber_ns"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * count / 1e9,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        Engine::World::SetCurrent(nullptr);
    }
    The::ResetForTests();
    PoolManager::ResetForTests();
    CoreSceneManager::ResetForTests();
}
BENCHMARK(BM_UpdateSetTenThousand)->Unit(benchmark::kMicrosecond);

} // namespace
