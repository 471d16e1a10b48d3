/*
 * Times how units find, engage and strike enemies when two armies stand interleaved on a grid.
 * Each frame moves all units slightly and then updates their combat components, so scans work on
 * colliders that have changed. After the timed loop the overlap query is measured alone, which
 * helps to tell its share of the cost per unit. Strikes deal nothing, so both armies stay whole
 * and the frames stay alike. Statics are reset before the world is made and again after it is
 * gone.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/AbilityData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/ui/WorldText.h"

namespace {

// Two armies on a 1.5 m grid, columns alternating between the teams, each unit nudged 1 cm a frame;
// every unit's combat component updates each frame: scans, aggro, range tests and melee casts.
void BM_Targeting(benchmark::State& state) {
    const int unitCount = static_cast<int>(state.range(0));
    constexpr float frame = 1.0f / 60.0f;
    Engine::Time::ResetForTests();
    The::ResetForTests();
    PoolManager::ResetForTests();
    GameEvents::ResetForTests();
    CombatInstance::ResetForTests();
    // Has to come after the reset of the combat statics, which could otherwise undo it.
    CombatInstance::combatInitiated = true;
    Engine::Random::InitState(1);
    {
        Engine::World world;
        Engine::World::SetCurrent(&world);
        The::UnitEffects = world.CreateGameObject("Effects")->AddComponent<UnitEffectsManager>();

        auto melee = std::make_shared<AbilityData>();
        melee->type = AbilityData::Type::Melee;
        // Neighbouring centres are 1.5 m apart. Less a radius of 0.5 m for each unit, the gap is
        // 0.5 m, which is inside this range.
        melee->range = 1.0f;
        melee->cooldown = 1.0f;
        melee->aggro = 1;
        // A hit for nothing: the cast and the pipeline run, nobody dies and no number shows.
        EffectWrap wrap;
        wrap.effect.targetStats = {EffectType::DealDamage};
        wrap.effect.value = 0.0f;
        wrap.effect.effectedCategories = UnitCategory::Common;
        melee->effects.push_back(wrap);

        auto data = std::make_shared<UnitData>();
        data->assetName = "pikeman";
        data->maxHealth = 1000;
        data->damage = 0.0f;
        data->aggroOnRadius = 5.0f;
        data->aggroOffRadius = 15.0f;
        data->sizeRadius = 0.5f;
        data->unitCategory = UnitCategory::CombatUnitMelee;
        std::array<std::shared_ptr<StrategyManager::Team>, 2> teams = {
            std::make_shared<StrategyManager::Team>(0, nullptr, nullptr),
            std::make_shared<StrategyManager::Team>(1, nullptr, nullptr)};

        // The side of the smallest square that holds all units: 200 gives 14.1, so 15 columns, and
        // 1,000 gives 31.6, so 32. The last rows may be partly or wholly empty.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(unitCount))));
        std::vector<Unit*> units;
        for (int i = 0; i < unitCount; ++i) {
            const int column = i % side;
            const int row = i / side;
            Engine::GameObject* object = world.CreateGameObject("Unit");
            object->SetLayer(12);
            object->transform().SetPosition({1.5f * static_cast<float>(column), 0, 1.5f * static_cast<float>(row)});
            object->AddComponent<Engine::SphereCollider>()->radius = 0.5f;
            auto* combat = object->AddComponent<CombatComponent>();
            Unit* unit = object->AddComponent<Unit>();
            // The team follows the column, not the index. With 15 columns, unit 17 is in column 2
            // and joins team 0; by index it would join team 1 and the teams would form a
            // checkerboard.
            unit->Setup(teams[static_cast<size_t>(column % 2)], data, StrategyManager::Orders::Attack);
            combat->AddAbility("strike", melee);
            units.push_back(unit);
        }

        int frames = 0;
        auto step = [&] {
            // The sign flips each frame, so a unit swings between two places 1 cm apart and the
            // grid does not drift, however many frames run.
            const float nudge = (frames++ % 2 == 0) ? 0.01f : -0.01f;
            for (Unit* unit : units) {
                Engine::Transform& t = unit->transform();
                Engine::Vector3 p = t.position();
                p.x += nudge;
                t.SetPosition(p);
            }
            // A separate loop, so that every unit is in its new place before the first one scans.
            for (Unit* unit : units) unit->Combat()->GameUpdate(frame);
        };
        // Warm-up: every unit has scanned, engaged and cast, and every buffer has its working size.
        for (int i = 0; i < 180; ++i) step();

        // The 180 warm-up frames are 3 s, three cooldowns of the strike.
        const size_t allocationsBefore = AllocationCount();
        for (auto _ : state) step();
        const size_t allocations = AllocationCount() - allocationsBefore;

        // The overlap alone, each after one moved collider as in a frame.
        std::array<Engine::Collider*, 20> buffer{};
        // Ten queries per unit at 200 units and two at 1,000.
        constexpr int queries = 2000;
        int found = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int q = 0; q < queries; ++q) {
            Unit* unit = units[static_cast<size_t>(q % unitCount)];
            Engine::Vector3 p = unit->transform().position();
            // The sign goes by q here. Both unit counts are even, so a unit gets the same sign at
            // each visit and ends about 10 cm or 2 cm from where it began.
            p.x += (q % 2 == 0) ? 0.01f : -0.01f;
            unit->transform().SetPosition(p);
            // The radius equals the aggroOnRadius of the units. The count passed is the size of
            // the buffer, so a query writes no more than 20 colliders, however crowded the area.
            found += Engine::Physics::OverlapSphereNonAlloc(p, 5.0f, buffer.data(), 20,
                                                            GameUtils::GetDefaultTargetLayer());
        }
        // Wall time per query, with the move of its unit included. It is taken outside the
        // benchmark loop and so is not part of per_unit_us.
        const double queryUs =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / queries;
        benchmark::DoNotOptimize(found);

        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
        // Time over unit updates in millions: a 3 ms frame with 1,000 units reads as 3
        // microseconds.
        state.counters["per_unit_us"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * unitCount / 1e6,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["per_query_us"] = queryUs;
        // The share of units fighting and casting, so that a figure of idle units shows as such.
        int engaged = 0;
        for (Unit* unit : units) engaged += unit->Combat()->IsInAttackRange() ? 1 : 0;
        state.counters["engaged_share"] = static_cast<double>(engaged) / unitCount;
        world.DestroySceneObjects();
        Engine::World::SetCurrent(nullptr);
    }
    The::ResetForTests();
    PoolManager::ResetForTests();
    GameEvents::ResetForTests();
    CombatInstance::ResetForTests();
    WorldText::ResetForTests();
}
// With two sizes, a cost per unit that grows with the crowd shows up as a difference between them.
BENCHMARK(BM_Targeting)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
