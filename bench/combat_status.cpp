/*
 * Measures the upkeep of status effects on a crowd that carries its own statuses and shares others
 * through its team. The effects manager is published through The and given the team statuses
 * before any unit is set up. Each frame then updates the manager, updates each unit and reads its
 * final speed. The units have no colliders and no enemies, so the time is mostly status work and
 * the unit update around it.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/ui/WorldText.h"

namespace {

// Builds an effect that is applied as a status. Callers leave the tick at zero for stat changes
// and pass an interval for damage that repeats.
Effect StatusOf(EffectType stat, float value, StatOperation op, float duration, float tick = 0.0f) {
    Effect effect;
    effect.targetStats = {stat};
    effect.value = value;
    effect.operationType = op;
    effect.application = EffectApplication::ApplyAsStatus;
    effect.duration = duration;
    effect.tickTime = tick;
    effect.effectedCategories = UnitCategory::Common;
    return effect;
}

// A battle's worth of statuses: 1,000 units with five statuses each (two ticking damage-over-time
// effects, a timed buff, an armour and a speed status) and three statuses on their team; each frame
// every unit updates and asks its final speed once, as movement does.
void BM_CombatStatusFrame(benchmark::State& state) {
    constexpr int unitCount = 1000;
    // Five of the unit's own plus three from its team, counted for each unit: 8,000 a frame.
    // per_status_ns divides by this, so it has to follow any status added or removed below.
    constexpr int statusesPerUnit = 5 + 3;
    constexpr float frame = 1.0f / 60.0f;
    Engine::Time::ResetForTests();
    The::ResetForTests();
    PoolManager::ResetForTests();
    GameEvents::ResetForTests();
    {
        Engine::World world;
        Engine::World::SetCurrent(&world);
        auto* manager = world.CreateGameObject("Effects")->AddComponent<UnitEffectsManager>();
        The::UnitEffects = manager;
        // Filed under 0, the number of the team that every unit below joins.
        manager->AddEffect(0, StatusOf(EffectType::Speed, 1.05f, StatOperation::Multiplicative, 0.0f),
                           StatusEffectRequirement::None);
        manager->AddEffect(0, StatusOf(EffectType::Damage, 1.1f, StatOperation::Multiplicative, 0.0f),
                           StatusEffectRequirement::None);
        manager->AddEffect(0, StatusOf(EffectType::Armor, 1.0f, StatOperation::Additive, 0.0f),
                           StatusEffectRequirement::None);

        auto data = std::make_shared<UnitData>();
        data->assetName = "pikeman";
        // Just fits a signed 32-bit integer, whose limit is 2,147,483,647. Before modifiers the
        // two damage statuses take at most about 9 a second (3 every 0.5 s and 2 every 0.7 s), so
        // the units outlast the run.
        data->maxHealth = 2000000000;
        data->unitCategory = UnitCategory::CombatUnitMelee;
        auto team = std::make_shared<StrategyManager::Team>(0, nullptr, nullptr);
        std::vector<Unit*> units;
        for (int i = 0; i < unitCount; ++i) {
            Engine::GameObject* object = world.CreateGameObject("Unit");
            object->AddComponent<CombatComponent>();
            Unit* unit = object->AddComponent<Unit>();
            unit->Setup(team, data, StrategyManager::Orders::Defend);
            // Staggered so that ticks spread over frames as they do in a battle.
            unit->ApplyStatusEffect(StatusOf(EffectType::DealDamage, 3.0f, StatOperation::Additive, 0.0f,
                                             0.5f + 0.001f * static_cast<float>(i % 100)));
            // This interval is the same for all units, unlike the one above, where unit 250 ticks
            // every 0.5 + 0.05 = 0.55 s.
            unit->ApplyStatusEffect(
                StatusOf(EffectType::DealDamage, 2.0f, StatOperation::Additive, 0.0f, 0.7f));
            // Timed, yet it does not run out: 1.0e7 s is more than 115 days of game time.
            unit->ApplyStatusEffect(
                StatusOf(EffectType::Damage, 1.2f, StatOperation::Multiplicative, 1.0e7f));
            unit->ApplyStatusEffect(StatusOf(EffectType::Armor, 1.0f, StatOperation::Additive, 0.0f));
            unit->ApplyStatusEffect(StatusOf(EffectType::Speed, 0.9f, StatOperation::Multiplicative, 0.0f));
            units.push_back(unit);
        }

        // The sum gives the speed queries a result that is used after the loop, so the compiler
        // cannot drop them.
        float speed = 0.0f;
        auto step = [&] {
            manager->GameUpdate(frame);
            for (Unit* unit : units) {
                unit->GameUpdate(frame);
                speed += unit->GetFinalStatValue(EffectType::Speed);
            }
        };
        // Warm-up: every buffer reaches its working size and every tick path has run.
        for (int i = 0; i < 120; ++i) step();

        // The 120 warm-up frames are 2 s, longer than the longest tick interval of 0.7 s, so
        // first-use allocations stay out of the count.
        const size_t allocationsBefore = AllocationCount();
        for (auto _ : state) step();
        // Read before the counters are filled, because adding entries to their map can allocate.
        const size_t allocations = AllocationCount() - allocationsBefore;
        benchmark::DoNotOptimize(speed);

        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
        // A 4 ms frame gives 4 ms / 8,000 = 500 ns. The unit update and the speed query are part
        // of that time.
        state.counters["per_status_ns"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * unitCount * statusesPerUnit / 1e9,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        world.DestroySceneObjects();
        Engine::World::SetCurrent(nullptr);
    }
    The::ResetForTests();
    PoolManager::ResetForTests();
    GameEvents::ResetForTests();
    WorldText::ResetForTests();
}
BENCHMARK(BM_CombatStatusFrame)->Unit(benchmark::kMillisecond);

} // namespace
