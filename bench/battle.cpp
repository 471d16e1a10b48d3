/*
 * Loads the real combat scene, fills both teams with hardened units and times whole frames of the
 * fight. Process-wide settings such as the data path, random seed and prefs are set before the
 * world exists, and prefs are closed once it is gone. In between, frames run untimed until the
 * level is there, the armies are made and ordered to attack, and six more seconds pass before the
 * timed loop. The large health values keep the load about the same from frame to frame.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/RunOnWorker.h"
#include "game/ai/AIUnit.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/CombatSceneManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/TowerUnit.h"
#include "game/combat/UnitArea.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/UnitDatabase.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Unit i of a side takes entry i modulo 6, so a side of 100 has 17 of each of the first four kinds
// and 16 of the last two.
const char* const kKinds[] = {"skeleton", "pikeman", "archer", "shieldsman", "berserker", "alchemist"};

// A copy of the data with a health no battle of the timing wears down.
std::shared_ptr<UnitData> Hardened(const UnitData& data, int32_t health) {
    // Other units may hold the same data, so the health is changed on a copy and they keep theirs.
    auto copy = std::make_shared<UnitData>(data);
    copy->maxHealth = health;
    return copy;
}

// A unit needs both steps: a new maximum from the copied data, then the same amount added to its
// current health.
void Harden(Unit& unit, int32_t health) {
    unit.OverrideUnitData(Hardened(*unit.Data(), health));
    unit.ModifyHealth(static_cast<float>(health));
}

// The battle scene of the content on its first level: both formation areas on the level's ground,
// main buildings that outlast the timing, N units a side of the content's kinds made by the level
// controller, the battle begun and both sides attacking. Each iteration is one whole frame.
void BM_Battle(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    const std::string content = std::string(BONEHOLD_SOURCE_DIR) + "/content";
    // The process id keeps two runs at the same time out of each other's folder. Whatever an
    // earlier process with the same id left there is deleted before use.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bonehold-bench-battle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Log::SetLevel(Engine::LogLevel::Error);
    Engine::Application::SetPersistentDataPath(data.string());
    if (auto r = Engine::Application::LoadProject(content); !r) {
        state.SkipWithError(r.error().c_str());
        return;
    }
    (void)Engine::SystemInfo::LoadProfile(content + "/device.json");
    Engine::Random::InitState(1);
    Engine::PlayerPrefs::Open(data.string());
    Engine::WorkerSettings::resumeInNextFrame = true;
    {
        // The inner scope destroys the runtime and the world before prefs are closed and the data
        // folder is deleted.
        Engine::World world;
        Engine::World::SetCurrent(&world);
        world.SetContentDirectory(content);
        RegisterGameTypes(world);
        Engine::Runtime runtime(world);
        if (auto r = world.scenes().LoadSceneNow("__CombatScene"); !r) {
            state.SkipWithError(r.error().c_str());
            return;
        }
        // Steps at most 30 frames, half a second of game time. The controller is tested before
        // GetLevel because it can still be null, and the check after the loop catches a level that
        // never came.
        for (int i = 0; i < 30 && !(The::LevelController && The::LevelController->GetLevel()); ++i)
            runtime.Step(kFrame);
        LevelController* controller = The::LevelController.Get();
        if (!controller || !controller->GetLevel() || !The::Strategy) {
            state.SkipWithError("the battle did not load");
            return;
        }
        for (int32_t team : {0, 1}) {
            if (auto record = The::Strategy->GetTeam(team); record && record->mainBuilding)
                Harden(*record->mainBuilding, 1000000000);
        }

        // Timed by hand because it lies outside the benchmark loop. The figure includes the data
        // copy made to harden each unit.
        const auto started = std::chrono::steady_clock::now();
        for (int32_t team : {0, 1}) {
            UnitArea* area = The::Strategy->GetTeam(team)->unitArea.Get();
            // A team without a formation area gets its units at the origin.
            const Engine::Vector3 at = area ? area->transform().position() : Engine::Vector3{};
            for (int i = 0; i < perSide; ++i) {
                const std::string kind = kKinds[static_cast<size_t>(i) % std::size(kKinds)];
                AIUnit* unit = controller->CreateUnit(team, kind, at, StrategyManager::Orders::Defend,
                                                      UnitBehaviourTree::BehaviourType::Unset);
                if (unit) Harden(*unit, 1000000);
            }
        }
        const double creationMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // The units were made with defend orders, so neither side sets out to attack while the
        // other is still being created.
        CombatInstance::combatInitiated = true;
        The::Strategy->SetOrders(0, StrategyManager::Orders::Attack);
        The::Strategy->SetOrders(1, StrategyManager::Orders::Attack);
        // The level start sequence has run and the fronts have met.
        for (int i = 0; i < 6 * 60; ++i) runtime.Step(kFrame);

        for (auto _ : state) runtime.Step(kFrame);

        size_t alive = 0;
        for (const auto& ref : controller->Units())
            if (Unit* unit = ref.Get(); unit && unit->IsAvailable()) ++alive;
        state.counters["live_units"] = static_cast<double>(alive);
        state.counters["army_creation_ms"] = creationMs;
        // Seconds per unit and frame: the frame's time over the units made.
        state.counters["per_unit"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * perSide,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        world.DestroySceneObjects();
        // The world is a local object, so the current pointer is cleared before the scope ends and
        // leaves it dangling.
        Engine::World::SetCurrent(nullptr);
    }
    Engine::WorkerSettings::resumeInNextFrame = false;
    Engine::PlayerPrefs::Close();
    std::filesystem::remove_all(data);
}
// The fixed count makes each run time the same stretch of battle: 300 frames, or 5 seconds. The
// arguments are units per side, so 200 and 1,000 units fight.
BENCHMARK(BM_Battle)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
