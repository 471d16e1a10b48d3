#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "game/combat/LevelController.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitArea.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"

namespace {

// The formation grid of the content: five columns, eight rows, every cell usable.
std::shared_ptr<UnitGridData> ContentGrid() {
    auto grid = std::make_shared<UnitGridData>();
    grid->gridSize = {5, 8};
    grid->placements = {{"shieldsman", 0}, {"pikeman", 1}, {"skeleton", 2}, {"archer", 4}};
    const UnitGridData::Priorities row[] = {UnitGridData::Priorities::P5, UnitGridData::Priorities::P3,
                                            UnitGridData::Priorities::P1, UnitGridData::Priorities::P2,
                                            UnitGridData::Priorities::P4};
    for (int y = 0; y < 8; ++y)
        for (auto p : row) grid->oneDimensionalGrid.push_back(p);
    grid->LoadValues();
    return grid;
}

// An army of `count` units of team 0 in the registry, mostly skeletons, and the team's area.
struct Army {
    explicit Army(int count) {
        Engine::World::SetCurrent(&world);
        The::ResetForTests();
        GameEvents::ResetForTests();
        Engine::GameObject* battle = world.CreateGameObject("Battle");
        controller = battle->AddComponent<LevelController>();
        The::LevelController = controller;
        auto team = std::make_shared<StrategyManager::Team>(0, nullptr, nullptr);
        const char* kinds[] = {"skeleton", "skeleton", "skeleton", "pikeman", "archer"};
        for (int i = 0; i < count; ++i) {
            auto data = std::make_shared<UnitData>();
            data->assetName = kinds[i % 5];
            Unit* unit = world.CreateGameObject("Unit")->AddComponent<Unit>();
            unit->Setup(team, data, StrategyManager::Orders::Defend);
            controller->AddUnit(unit);
        }
        // Made after the army so that building it costs nothing here.
        area = world.CreateGameObject("Area")->AddComponent<UnitArea>();
        area->gridData = ContentGrid();
        area->Start();
        probe = controller->Units().front().Get();
    }
    ~Army() {
        world.DestroySceneObjects();
        The::ResetForTests();
        GameEvents::ResetForTests();
        Engine::World::SetCurrent(nullptr);
    }

    Engine::World world;
    LevelController* controller = nullptr;
    UnitArea* area = nullptr;
    Unit* probe = nullptr;
};

// One formation pass, as every unit creation and death runs it.
void BM_FormationReorganize(benchmark::State& state) {
    Army army(static_cast<int>(state.range(0)));
    for (auto _ : state) army.area->Reorganize(army.probe);
    benchmark::DoNotOptimize(army.area->SlotOf(army.probe));
}
BENCHMARK(BM_FormationReorganize)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same pass as it was first written: a list of taken cells searched cell by cell, and every unit
// searching on after the grid is full. Kept as the figure to compare with.
void BM_FormationReorganizeLinearTaken(benchmark::State& state) {
    Army army(static_cast<int>(state.range(0)));
    const UnitGridData& grid = *army.area->gridData;
    std::map<Unit*, int32_t> slots;
    for (auto _ : state) {
        slots.clear();
        std::vector<std::vector<Unit*>> byOrder(8);
        for (const auto& ref : army.controller->Units()) {
            const int32_t order = grid.GetUnitOrder(ref->UID());
            if (order >= 0 && order < 8) byOrder[static_cast<size_t>(order)].push_back(ref.Get());
        }
        std::vector<int32_t> taken;
        for (int32_t order = 0; order < 8; ++order) {
            for (Unit* unit : byOrder[static_cast<size_t>(order)]) {
                const int32_t index = grid.GetIndexInGrid(order, taken);
                if (index < 0) continue;
                taken.push_back(index);
                slots[unit] = index;
            }
        }
        benchmark::DoNotOptimize(slots.size());
    }
}
BENCHMARK(BM_FormationReorganizeLinearTaken)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
