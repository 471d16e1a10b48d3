/*
 * Times two parts of combat in worlds built by hand, without content files: projectiles flying
 * through physics, and area auras ticking over a crowd. Each benchmark resets the game's statics,
 * makes a world, registers component types, then builds units from one shared data record and
 * gives some of them abilities. A warm-up brings pools and buffers to working size before time and
 * allocations are counted. The effects all have value zero, so hits and ticks run while the crowd
 * stays the same size.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/combat/Ability.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/Projectile.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/combat/TickEffector.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/Pool.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/AbilityData.h"
#include "game/ui/WorldText.h"

namespace {

// Clears process-wide state that would otherwise carry over from one world to the next. The
// benchmark library may call a benchmark function several times while it settles on an iteration
// count, so each call starts and ends with this, outside the lifetime of its world.
void ResetStatics() {
    Engine::Time::ResetForTests();
    The::ResetForTests();
    PoolManager::ResetForTests();
    GameEvents::ResetForTests();
    CombatInstance::ResetForTests();
    WorldText::ResetForTests();
    Ability::ResetForTests();
    Projectile::ResetForTests();
}

// One record serves all the units of a benchmark. Callers share the pointer, so a change to it
// would reach every unit at once.
std::shared_ptr<UnitData> Fighter() {
    auto data = std::make_shared<UnitData>();
    data->assetName = "pikeman";
    data->maxHealth = 1000000;
    data->damage = 0.0f;
    data->sizeRadius = 0.5f;
    data->unitCategory = UnitCategory::CombatUnitMelee;
    return data;
}

EffectWrap Nothing(EffectType stat) {
    // The pipeline runs, nobody's health changes and no number shows.
    EffectWrap wrap;
    wrap.effect.targetStats = {stat};
    wrap.effect.value = 0.0f;
    wrap.effect.effectedCategories = UnitCategory::Common;
    return wrap;
}

// The collider and CombatComponent go on before Unit, and Setup comes last, once the object is
// complete. Callers can then add abilities through the unit's Combat().
Unit* MakeUnit(Engine::World& world, const std::shared_ptr<StrategyManager::Team>& team,
               const std::shared_ptr<UnitData>& data, Engine::Vector3 position, bool capsule) {
    Engine::GameObject* object = world.CreateGameObject("Unit");
    object->SetLayer(12);
    object->transform().SetPosition(position);
    if (capsule) {
        auto* collider = object->AddComponent<Engine::CapsuleCollider>();
        collider->radius = 0.5f;
        collider->height = 2.0f;
        // With a height of 2 this puts the capsule between y 0 and y 2, standing on the unit's
        // position. Shots leave their casters at y 1.
        collider->center = Engine::Vector3(0, 1, 0);
    } else {
        object->AddComponent<Engine::SphereCollider>()->radius = 0.5f;
    }
    object->AddComponent<CombatComponent>();
    Unit* unit = object->AddComponent<Unit>();
    unit->Setup(team, data, StrategyManager::Orders::Attack);
    return unit;
}

// 500 shots in flight, a third each straight, arcing and homing, fired from a line of casters at 200
// unit capsules 15 to 35 m away; a shot that lands or runs out is fired again at once. One iteration
// is one fixed step: every shot's step, then the physics step with its trigger calls.
void BM_Projectiles(benchmark::State& state) {
    const int shotCount = static_cast<int>(state.range(0));
    constexpr int targetCount = 200;
    constexpr float step = 0.02f;
    ResetStatics();
    CombatInstance::combatInitiated = true;
    Engine::Random::InitState(1);
    {
        Engine::World world;
        Engine::World::SetCurrent(&world);
        // Types are registered before any template is used, since the JSON below names its
        // components by registered strings.
        Engine::RegisterPhysicsComponents(world.registry());
        RegisterCombatComponents(world.registry());
        world.registry().Register<PoolableVFX>("PoolableVFX");
        PoolManager::Initialize();
        The::UnitEffects = world.CreateGameObject("Effects")->AddComponent<UnitEffectsManager>();

        // Added before the shots, whose hitEffectPrefab refers to it by id. PoolableVFX is its
        // only listed component, so a hit visual costs little beyond the pooling.
        Engine::TemplateRef hit = world.templates().Add("vfx/hit", nlohmann::json::parse(R"({"name": "Hit",
            "components": [{"type": "PoolableVFX"}]})"));
        // Kept as text because each digit goes into both the template id and the JSON field.
        // Abilities are named by array position instead, so k = 1 gives template projectiles/shot2
        // with trajectory 2, but ability shot1.
        const char* trajectories[] = {"0", "2", "1"};
        std::array<std::shared_ptr<AbilityData>, 3> kinds;
        for (size_t k = 0; k < kinds.size(); ++k) {
            const std::string id = std::string("projectiles/shot") + trajectories[k];
            Engine::TemplateRef shot = world.templates().Add(id, nlohmann::json::parse(std::string(R"({"name": "Shot",
                "components": [
                  {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                  {"type": "SphereCollider", "fields": {"radius": 0.15, "isTrigger": true}},
                  {"type": "Projectile", "fields": {"trajectory": )") + trajectories[k] +
                R"(, "speed": 0.3, "maxFlyTime": 3, "maxArcHeight": 4, "hitEffectPrefab": {"template": "vfx/hit"}}}]})"));
            auto data = std::make_shared<AbilityData>();
            data->type = AbilityData::Type::Projectile;
            data->range = 40.0f;
            data->cooldown = 1.0f;
            data->projectilePrefab = shot;
            data->effects.push_back(Nothing(EffectType::DealDamage));
            kinds[k] = data;
        }

        auto friends = std::make_shared<StrategyManager::Team>(0, nullptr, nullptr);
        auto enemies = std::make_shared<StrategyManager::Team>(1, nullptr, nullptr);
        auto data = Fighter();
        std::vector<Unit*> targets;
        for (int i = 0; i < targetCount; ++i) {
            // Ten rows of 20 targets: i = 47 is column 7 of row 2, at x = -20 + 14 = -6 and z = 15
            // + 4 = 19.
            const float x = -20.0f + 2.0f * static_cast<float>(i % 20);
            const float z = 15.0f + 2.0f * static_cast<float>(i / 20);
            targets.push_back(MakeUnit(world, enemies, data, {x, 0, z}, true));
        }
        // Casters behind the line of fire, out of every shot's way.
        std::vector<Unit*> casters;
        for (int i = 0; i < 20; ++i) {
            Unit* caster = MakeUnit(world, friends, data, {-20.0f + 2.0f * static_cast<float>(i), 0, -5}, false);
            // Each caster gets the kinds in array order, and the slots rely on that order when
            // they pick an ability by index.
            for (size_t k = 0; k < kinds.size(); ++k) caster->Combat()->AddAbility("shot" + std::to_string(k), kinds[k]);
            casters.push_back(caster);
        }

        // One shot with what is needed to launch it again. Caster, ability and target stay fixed
        // for the whole run, and only the shot pointer changes at a launch. The slot owns none of
        // them.
        struct Slot {
            Projectile* shot = nullptr;
            Ability* ability = nullptr;
            Unit* caster = nullptr;
            Unit* target = nullptr;
        };
        std::vector<Slot> slots(static_cast<size_t>(shotCount));
        // Places the new projectile one metre above the caster's position and turns it to the
        // target before Setup, so that Setup finds the start position and direction in place.
        auto fire = [&](Slot& slot) {
            slot.shot = slot.ability->CreateProjectile();
            // With no projectile the slot stays empty, and the next fixed step tries it again.
            if (!slot.shot) return;
            Engine::Transform& t = slot.shot->transform();
            const Engine::Vector3 from = slot.caster->transform().position() + Engine::Vector3(0, 1, 0);
            t.SetPosition(from);
            t.SetRotation(Engine::Quaternion::LookRotation(slot.target->transform().position() - from));
            slot.shot->Setup(0, slot.caster, slot.target, slot.ability);
        };
        for (int i = 0; i < shotCount; ++i) {
            Slot& slot = slots[static_cast<size_t>(i)];
            // The strides spread the load. 20 casters and 3 kinds share no factor, so every
            // pairing comes up within 60 slots, and 7 shares none with 200, so 200 slots in a row
            // aim at 200 different targets. Slot 40 takes caster 0, kind 1 and target 280 mod 200
            // = 80.
            slot.caster = casters[static_cast<size_t>(i) % casters.size()];
            slot.ability = slot.caster->Combat()->Abilities()[static_cast<size_t>(i) % kinds.size()].get();
            slot.target = targets[static_cast<size_t>(i * 7) % targets.size()];
            fire(slot);
        }

        auto& physics = world.GetOrAddService<Engine::PhysicsWorld>();
        physics.Sync();
        size_t allocations = 0;
        double shotSeconds = 0.0;
        int landed = 0;
        std::vector<PoolableVFX*> ended;
        // The flag is false in the warm-up, which keeps its time and allocations out of the
        // totals. Relaunches and the physics step lie outside the counted span, so
        // projectile_steps_us and allocs_per_step speak for FixedUpdate alone, while the
        // benchmark's own time covers everything.
        auto fixedStep = [&](bool count) {
            for (Slot& slot : slots) {
                if (!slot.shot || !slot.shot->IsFlying()) {
                    ++landed;
                    fire(slot);
                }
            }
            const size_t before = AllocationCount();
            const auto start = std::chrono::steady_clock::now();
            for (Slot& slot : slots) {
                if (slot.shot) slot.shot->FixedUpdate();
            }
            if (count) {
                shotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                allocations += AllocationCount() - before;
            }
            physics.Step(step);
            // Hit visuals end at once (no frames run here to play them out).
            if (Pool<PoolableVFX>* pool = PoolManager::GetPool<PoolableVFX>(hit)) {
                // The active copies are listed first and returned afterwards, so the pool's own
                // collection is not walked while Return runs.
                ended.clear();
                for (const auto& copy : pool->activeObjects) ended.push_back(copy.Get());
                for (PoolableVFX* visual : ended) PoolManager::Return<PoolableVFX>(hit, visual);
            }
        };
        // Warm-up: every shot has landed and flown again, and the pools and buffers have their size.
        for (int i = 0; i < 400; ++i) fixedStep(false);
        // Relaunches are tallied whatever the flag says, so the warm-up's share is dropped here.
        landed = 0;

        for (auto _ : state) fixedStep(true);
        const double iterations = static_cast<double>(state.iterations());
        // Time over projectile steps in millions, which reads as microseconds: a 2 ms step with
        // 500 shots gives 4.
        state.counters["per_projectile_us"] =
            benchmark::Counter(iterations * shotCount / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["projectile_steps_us"] = shotSeconds * 1e6 / iterations;
        state.counters["allocs_per_step"] = static_cast<double>(allocations) / iterations;
        state.counters["refired_per_step"] = static_cast<double>(landed) / iterations;
        world.DestroySceneObjects();
        Engine::World::SetCurrent(nullptr);
    }
    ResetStatics();
}
BENCHMARK(BM_Projectiles)->Arg(500)->Unit(benchmark::kMillisecond);

// 100 friendly area auras (radius 4, a tick each second, no end) among 1,000 units on a 1.5 m grid;
// one iteration is one 1/60 s frame of every aura's update.
void BM_AreaAuras(benchmark::State& state) {
    const int auraCount = static_cast<int>(state.range(0));
    constexpr int unitCount = 1000;
    constexpr float frame = 1.0f / 60.0f;
    ResetStatics();
    CombatInstance::combatInitiated = true;
    Engine::Random::InitState(1);
    {
        Engine::World world;
        Engine::World::SetCurrent(&world);
        RegisterCombatComponents(world.registry());
        PoolManager::Initialize();
        The::UnitEffects = world.CreateGameObject("Effects")->AddComponent<UnitEffectsManager>();

        auto aura = std::make_shared<AbilityData>();
        aura->type = AbilityData::Type::Aura;
        aura->target = AbilityData::Target::Self;
        aura->impact = AbilityData::Impact::AoE;
        aura->auraTarget = AbilityData::Target::Friendly;
        // Friendly columns are 3 m apart and rows 1.5 m, so 4 m around an inner caster takes in 11
        // friendly centres, its own included: five in its column and three in each friendly column
        // beside it.
        aura->aoeRadius = 4.0f;
        aura->duration = 0.0f;
        aura->tickTime = 1.0f;
        aura->effects.push_back(Nothing(EffectType::Heal));

        std::array<std::shared_ptr<StrategyManager::Team>, 2> teams = {
            std::make_shared<StrategyManager::Team>(0, nullptr, nullptr),
            std::make_shared<StrategyManager::Team>(1, nullptr, nullptr)};
        auto data = Fighter();
        std::vector<Unit*> units;
        for (int i = 0; i < unitCount; ++i) {
            // Rows of 32: i = 70 stands in column 6 of row 2, at (9, 0, 3). As 32 is even, the
            // team i % 2 is the same down a whole column.
            const Engine::Vector3 at{1.5f * static_cast<float>(i % 32), 0, 1.5f * static_cast<float>(i / 32)};
            units.push_back(MakeUnit(world, teams[static_cast<size_t>(i % 2)], data, at, false));
        }
        std::vector<TickEffector*> effectors;
        for (int i = 0; i < auraCount; ++i) {
            // 100 auras give a stride of 10, so units 0, 10 and on to 990 cast, all of them on
            // team 0. The aura count must not exceed the unit count, or the stride becomes zero
            // and every aura lands on unit 0.
            Unit* caster = units[static_cast<size_t>(i * (unitCount / auraCount))];
            caster->Combat()->AddAbility("aura", aura);
            auto* effector = world.CreateGameObject("Effector")->AddComponent<TickEffector>();
            // back() is the aura added just above. The effector is handed a plain pointer, and the
            // ability stays with the caster's combat component.
            effector->Setup(caster->Combat()->Abilities().back().get(), caster, nullptr);
            effectors.push_back(effector);
        }
        // Neither units nor physics are updated, so the figure is the cost of the auras alone. The
        // 130 warm-up frames are a little over 2 s, enough for two tick intervals.
        auto frameStep = [&] {
            for (TickEffector* effector : effectors) effector->GameUpdate(frame);
        };
        // Warm-up: every aura has cast and ticked.
        for (int i = 0; i < 130; ++i) frameStep();

        const size_t before = AllocationCount();
        for (auto _ : state) frameStep();
        // An average over frames with and without ticks, so allocations made only on a tick can
        // show as a fraction.
        state.counters["allocs_per_frame"] =
            static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
        world.DestroySceneObjects();
        Engine::World::SetCurrent(nullptr);
    }
    ResetStatics();
}
BENCHMARK(BM_AreaAuras)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
