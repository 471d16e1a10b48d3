/*
 * Times whole frames of a battle's interface: health bars following moving units that take damage,
 * and pointers aimed at some of them. The step lambda moves the units, changes the health of five
 * and then steps the runtime, so the widgets react within the same frame. The same lambda runs the
 * warm-up and the timed loop, with one frame counter going through both. Global state is reset
 * before the world is built and again after it is gone.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/ui/PointableObject.h"
#include "game/ui/UIPointerManagerBase.h"
#include "game/ui/UIUnitHealthBar.h"

namespace {

// Measures from a fixed spot, so the frame costs what the pointers cost and nothing of a player.
class FixedReferencePointers : public UIPointerManagerBase {
public:
    Engine::Vector3 GetReferencePosition() const override { return {}; }
};

// Builds a bar in code and fills in the references and sprite names that SetupHealthBar and the
// later frames rely on. The two images are children of the root that carries the CanvasGroup, so
// fading the group fades both. The caller still has to bind the bar to a unit.
UIUnitHealthBar* MakeBar(Engine::World& world) {
    Engine::GameObject* root = world.CreateGameObject("Bar");
    auto* bar = root->AddComponent<UIUnitHealthBar>();
    bar->canvasGroup = root->AddComponent<Engine::CanvasGroup>();
    bar->healthBar = world.CreateGameObject("Health", &root->transform())->AddComponent<Engine::Image>();
    bar->feedbackBar = world.CreateGameObject("Feedback", &root->transform())->AddComponent<Engine::Image>();
    bar->greenBar = "Bar_Green";
    bar->redBar = "Bar_Red";
    return bar;
}

// A battle's bars: 300 units walking in circles, each with its health bar; every frame five of them
// are hit, so trailing tweens run and bars fade in and out; five pointers aim at moving targets.
void BM_UIWidgetsFrame(benchmark::State& state) {
    constexpr int unitCount = 300;
    constexpr int pointerCount = 5;
    constexpr float frame = 1.0f / 60.0f;
    Engine::Time::ResetForTests();
    The::ResetForTests();
    PoolManager::ResetForTests();
    GameEvents::ResetForTests();
    {
        // The block around the world ends its life before the resets at the bottom run.
        Engine::World world;
        Engine::World::SetCurrent(&world);
        Engine::Runtime runtime{world};
        // Registered before any unit exists, so that it is in place when units are set up and hit.
        The::UnitEffects = world.CreateGameObject("Effects")->AddComponent<UnitEffectsManager>();

        auto data = std::make_shared<UnitData>();
        data->assetName = "skeleton";
        // Large enough to take hits of 1,000 for as long as the benchmark runs, with the refill
        // below, without a unit dying and leaving the set.
        data->maxHealth = 1000000;
        data->unitCategory = UnitCategory::CombatUnitMelee;
        std::vector<std::shared_ptr<StrategyManager::Team>> teams = {
            std::make_shared<StrategyManager::Team>(0, nullptr, nullptr),
            std::make_shared<StrategyManager::Team>(1, nullptr, nullptr)};
        std::vector<Unit*> units;
        for (int i = 0; i < unitCount; ++i) {
            Engine::GameObject* object = world.CreateGameObject("Unit");
            // Added before Unit, so the component is already on the object when the unit is added
            // and set up.
            object->AddComponent<CombatComponent>();
            Unit* unit = object->AddComponent<Unit>();
            unit->Setup(teams[static_cast<size_t>(i % 2)], data, StrategyManager::Orders::Defend);
            // Comes after Setup, since the bar is bound to a unit that already has its team and
            // data.
            MakeBar(world)->SetupHealthBar(unit);
            units.push_back(unit);
        }

        Engine::GameObject* worldCam = world.CreateGameObject("Main Camera");
        worldCam->transform().SetPosition({0.0f, 14.0f, -10.0f});
        worldCam->transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
        auto* mainCam = worldCam->AddComponent<Engine::Camera>();
        Engine::GameObject* interfaceCam = world.CreateGameObject("UICamera");
        interfaceCam->transform().SetPosition({0.0f, 0.0f, -100.0f});
        auto* uiCam = interfaceCam->AddComponent<Engine::Camera>();
        uiCam->orthographic = true;
        auto* pointers = world.CreateGameObject("Pointers")->AddComponent<FixedReferencePointers>();
        pointers->mainCam = mainCam;
        pointers->uiCam = uiCam;
        // One frame with the units and cameras in place before any pointer is switched on.
        runtime.Step(frame);
        // Owns the targets; the pointer manager is handed raw pointers, so this vector has to
        // outlive the last step.
        std::vector<std::unique_ptr<PointableObject>> targets;
        for (int i = 0; i < pointerCount; ++i) {
            // Picks units 0, 37, 74, 111 and 148, spread round the circle and from both teams. The
            // highest index, (pointerCount - 1) * 37, must stay below unitCount.
            targets.push_back(std::make_unique<PointableObject>(&units[static_cast<size_t>(i * 37)]->transform()));
            pointers->TogglePointer(targets.back().get(), true);
        }

        int frameIndex = 0;
        auto step = [&] {
            const float t = static_cast<float>(frameIndex) * frame;
            for (int i = 0; i < unitCount; ++i) {
                // Units walk a circle of radius 20 at one radian per second, 0.1 radians apart.
                // Time comes from the frame counter and not from a clock, so every run follows the
                // same path.
                const float angle = t + static_cast<float>(i) * 0.1f;
                units[static_cast<size_t>(i)]->transform().SetPosition(
                    {20.0f * std::cos(angle), 0.0f, 20.0f * std::sin(angle)});
            }
            for (int k = 0; k < 5; ++k) {
                // Takes the units five at a time: frame 0 hits 0 to 4, frame 59 hits 295 to 299
                // and frame 60 starts again at 0. Each unit is thus hit once a second, which
                // leaves its bar time to trail and fade in between.
                Unit* hit = units[static_cast<size_t>((frameIndex * 5 + k) % unitCount)];
                // Health falls by 1,000 a hit until it is 500,000 or less, then jumps up by
                // 400,000, so 500,000 becomes 900,000. This keeps it between zero and the maximum
                // for any number of iterations.
                hit->ModifyHealth(hit->Health() > 500000 ? -1000.0f : 400000.0f);
            }
            runtime.Step(frame);
            ++frameIndex;
        };
        // Warm-up: every bar has been hit, trailed and faded at least once.
        for (int i = 0; i < 240; ++i) step();

        for (auto _ : state) step();
        benchmark::DoNotOptimize(units.front()->transform().position());

        // Tweens go first, as they may still refer to bars that the next call destroys; the world
        // stays current until both are done.
        Engine::Tweens::KillAll();
        world.DestroySceneObjects();
        Engine::World::SetCurrent(nullptr);
    }
    The::ResetForTests();
    PoolManager::ResetForTests();
    GameEvents::ResetForTests();
}
BENCHMARK(BM_UIWidgetsFrame)->Unit(benchmark::kMillisecond);

} // namespace
