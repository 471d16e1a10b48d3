/*
 * Measures what ticking behaviour trees costs, once with a thousand complete units and once with a
 * bare tree of fixed answers. Both benchmarks do their setup outside the timed loop, read the
 * allocation counter before and after it, and pass the difference to ReportAllocations, which
 * turns a single allocation into a failed run. The unit benchmark also works on global state, so
 * it resets that state before it starts and again after its world is gone.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/nav/StraightPathAgent.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/ai/AIFighter.h"
#include "game/ai/Node.h"
#include "game/ai/Selector.h"
#include "game/ai/UnitBehaviourTree.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/UnitArea.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/AbilityData.h"
#include "game/ui/WorldText.h"

namespace {

void ResetStatics() {
    Engine::Time::ResetForTests();
    The::ResetForTests();
    PoolManager::ResetForTests();
    GameEvents::ResetForTests();
    CombatInstance::ResetForTests();
    WorldText::ResetForTests();
}

// Call this after the timed loop, when iterations() holds the finished count. Ten allocations in
// 1000 iterations give 0.01 per tick and still mark the run as an error.
void ReportAllocations(benchmark::State& state, size_t allocations) {
    const double perTick = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_tick"] = perTick;
    if (allocations != 0) state.SkipWithError("the trees allocate while they tick");
}

// 500 team-0 defenders holding their formation slots and 500 team-1 fighters chasing the targets
// their combat components were given; each iteration ticks every unit's tree once.
void BM_UnitTrees1000(benchmark::State& state) {
    constexpr int perSide = 500;
    constexpr float frame = 1.0f / 60.0f;
    ResetStatics();
    // A fixed seed makes the random draws start from the same state in every run.
    Engine::Random::InitState(1);
    {
        Engine::World world;
        Engine::World::SetCurrent(&world);
        The::UnitEffects = world.CreateGameObject("Effects")->AddComponent<UnitEffectsManager>();

        auto melee = std::make_shared<AbilityData>();
        melee->type = AbilityData::Type::Melee;
        melee->range = 1.5f;
        auto data = std::make_shared<UnitData>();
        data->assetName = "pikeman";
        data->maxHealth = 1000;
        data->aggroOnRadius = 5.0f;
        // Far beyond the roughly 96 units between the two most distant starting places, while the
        // aggroOnRadius above is shorter than the gap between the sides.
        data->aggroOffRadius = 1000.0f;
        data->sizeRadius = 0.5f;
        data->movementSpeed = 3.0f;
        data->unitCategory = UnitCategory::CombatUnitMelee;

        // No formation grid: every defender holds its own waiting point, drawn once.
        UnitArea* area = world.CreateGameObject("Area")->AddComponent<UnitArea>();
        std::array<std::shared_ptr<StrategyManager::Team>, 2> teams = {
            std::make_shared<StrategyManager::Team>(0, nullptr, area),
            std::make_shared<StrategyManager::Team>(1, nullptr, nullptr)};
        // Linked in a second step because each team needs the other to exist already.
        teams[0]->SetEnemy(teams[1]);
        teams[1]->SetEnemy(teams[0]);

        std::vector<AIFighter*> units;
        for (int team = 0; team < 2; ++team) {
            for (int i = 0; i < perSide; ++i) {
                Engine::GameObject* object = world.CreateGameObject("Unit");
                // Fills rows of 25 with 1.5 units between neighbours. The last unit of a side, i =
                // 499, stands in column 24 of row 19, at x = 36 and z = 28.5; the other side
                // starts at z = 60, which leaves 31.5 units between the blocks.
                const float x = 1.5f * static_cast<float>(i % 25);
                const float z = 1.5f * static_cast<float>(i / 25) + (team == 0 ? 0.0f : 60.0f);
                object->transform().SetPosition({x, 0, z});
                object->AddComponent<CombatComponent>();
                object->AddComponent<Engine::StraightPathAgent>();
                AIFighter* unit = object->AddComponent<AIFighter>();
                // Data and team are set before the ability and the tree are added, so keep this
                // order when adding steps.
                unit->Setup(teams[static_cast<size_t>(team)], data, StrategyManager::Orders::Defend);
                unit->Combat()->AddAbility("strike", melee);
                unit->SetupUnitBehaviour(UnitBehaviourTree::BehaviourType::Fighter);
                units.push_back(unit);
            }
        }
        for (int i = 0; i < perSide; ++i) {
            // The vector holds team 0 in the first 500 places and team 1 in the next 500, so
            // chaser i gets the defender with the same column and row, 60 units away.
            CombatComponent* chaser = units[static_cast<size_t>(perSide + i)]->Combat();
            chaser->SuggestedTarget = units[static_cast<size_t>(i)];
            // Lets the combat component take in the suggested target before a tree is ticked.
            chaser->GameUpdate(frame);
        }
        // Past the first second, defenders at their points, every path planned once.
        for (int i = 0; i < 90; ++i) {
            for (AIFighter* unit : units) unit->BehaviourTree()->GameUpdate(frame);
        }
        for (int i = 0; i < perSide; ++i) {
            AIFighter* defender = units[static_cast<size_t>(i)];
            // The loops here tick only the trees and don't step the world, so each defender is put
            // at its destination directly.
            defender->PathFinder()->Teleport(defender->PathFinder()->destination(), false);
        }

        // Read after the warm-up; allocations made during setup would otherwise fail the run.
        const size_t before = AllocationCount();
        for (auto _ : state) {
            for (AIFighter* unit : units) unit->BehaviourTree()->GameUpdate(frame);
        }
        ReportAllocations(state, AllocationCount() - before);
        // The rate flag divides by the elapsed seconds and the invert flag turns the result over,
        // leaving time per unit; the 1e9 makes it nanoseconds. An iteration of 100 microseconds
        // over 1000 units shows as 100.
        state.counters["ns_per_unit"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * 2 * perSide / 1e9,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // Objects are destroyed while their world is still the current one; the pointer is cleared
        // before the world itself goes.
        world.DestroySceneObjects();
        Engine::World::SetCurrent(nullptr);
    }
    // Comes after the inner scope, so the world has been destroyed by the time the statics are
    // reset.
    ResetStatics();
}
BENCHMARK(BM_UnitTrees1000)->Unit(benchmark::kMicrosecond);

// A leaf with a fixed answer, standing in for a unit check.
class ConstantLeaf : public AIBehaviour::Node {
public:
    explicit ConstantLeaf(State answer) : _answer(answer) {}
    State Evaluate(float deltaTime) override {
        (void)deltaTime;
        // Records the answer in the node's inherited state as well as returning it.
        state = _answer;
        return _answer;
    }

private:
    State _answer;
};

// The fighter's shape: three failing checks, a failing fight, then a running march or defence.
void BM_TreeCore(benchmark::State& state) {
    using AIBehaviour::MakeNodes;
    using AIBehaviour::Selector;
    using State = AIBehaviour::Node::State;
    auto leaf = [](State s) { return std::make_unique<ConstantLeaf>(s); };
    // The single Running leaf is the last of seven, so a selector that tries its children in order
    // has to visit every leaf on each tick.
    Selector root(MakeNodes(leaf(State::Failure), leaf(State::Failure), leaf(State::Failure),
                            std::make_unique<Selector>(MakeNodes(leaf(State::Failure), leaf(State::Failure))),
                            std::make_unique<Selector>(MakeNodes(leaf(State::Failure), leaf(State::Running)))));
    const size_t before = AllocationCount();
    // DoNotOptimize keeps the compiler from dropping an evaluation whose result isn't used.
    for (auto _ : state) benchmark::DoNotOptimize(root.Evaluate(1.0f / 60.0f));
    ReportAllocations(state, AllocationCount() - before);
}
BENCHMARK(BM_TreeCore)->Unit(benchmark::kNanosecond);

} // namespace
