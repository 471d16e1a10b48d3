/*
 * Times three parts of the interface: a forced layout of a long list, a hit test among many
 * targets, and a canvas update in which nothing has changed. Each benchmark makes its world
 * current, builds a tree of rects through MakeCanvas and MakeRect, then calls one entry point in
 * the loop: LayoutRebuilder, EventSystem or UISystem. The trees are built before the timed loop
 * and not altered in it, so every iteration does the same work.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;

namespace {

// The RectTransform goes on before the Canvas, and a GraphicRaycaster is added just for canvases
// meant to take part in hit tests.
GameObject* MakeCanvas(World& world, RenderMode mode, bool raycaster) {
    GameObject* o = world.CreateGameObject("Canvas");
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->renderMode = mode;
    if (raycaster) o->AddComponent<GraphicRaycaster>();
    return o;
}

// The new object is made as a child of parent straight away, so size and position are set with the
// parent already known. The returned pointer belongs to the world's object, and callers add their
// graphics through it.
RectTransform* MakeRect(World& world, GameObject* parent, Vector2 position, Vector2 size) {
    GameObject* o = world.CreateGameObject("Rect", &parent->transform());
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// 200 rows of an image, a 20-character rich text and a layout element in a vertical group.
void VerticalLayoutOf200Rows(benchmark::State& state) {
    World world;
    World::SetCurrent(&world);
    GameObject* canvas = MakeCanvas(world, RenderMode::ScreenSpaceOverlay, false);
    RectTransform* content = MakeRect(world, canvas, {}, {1000, 1800});
    auto* group = content->gameObject().AddComponent<VerticalLayoutGroup>();
    // Rows keep to their own height instead of being stretched to share out the space left over.
    group->childForceExpandHeight = false;
    group->spacing = 2;
    for (int i = 0; i < 200; ++i) {
        RectTransform* row = MakeRect(world, &content->gameObject(), {}, {100, 40});
        row->gameObject().AddComponent<Image>()->sprite = "Row";
        auto* label = row->gameObject().AddComponent<Text>();
        // Starting at 1000 keeps every number at four digits, so all rows have text of the same
        // length. The bold and colour tags make each label go through the rich text path.
        label->SetText("<b>Row</b> " + std::to_string(1000 + i) + " <color=red>gold</color>");
        row->gameObject().AddComponent<LayoutElement>()->preferredHeight = 40;
    }
    for (auto _ : state) {
        // Called directly on the content, so the layout is redone every time although nothing has
        // changed since the last pass.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
        // Reading the last of the 200 rows keeps the result in use; the index must follow the row
        // count.
        benchmark::DoNotOptimize(content->transform().GetChild(199)->localPosition());
    }
    World::SetCurrent(nullptr);
}
BENCHMARK(VerticalLayoutOf200Rows)->Unit(benchmark::kMicrosecond);

// 200 targets in 20 nested groups on an overlay, plus 100 health bars on world canvases.
void HitTestAmong200TargetsAnd100WorldBars(benchmark::State& state) {
    World world;
    World::SetCurrent(&world);
    GameObject* camera = world.CreateGameObject("Main");
    camera->transform().SetPosition({0, 10, -20});
    // Marked as the main camera, and placed above and behind the bars so that it has a view of
    // them.
    camera->AddComponent<Camera>()->isMain = true;
    GameObject* canvas = MakeCanvas(world, RenderMode::ScreenSpaceOverlay, true);
    // Panels sit 90 apart and are 80 high, which leaves gaps of 10: their centres run from y =
    // -900 to 810 and none overlap.
    for (int p = 0; p < 20; ++p) {
        RectTransform* panel = MakeRect(world, canvas, {0, -900.0f + 90.0f * p}, {1000, 80});
        // A group on the panel and another on the inner rect put two CanvasGroups above every
        // target, so a test that walks up the parents has both to pass.
        panel->gameObject().AddComponent<CanvasGroup>();
        RectTransform* inner = MakeRect(world, &panel->gameObject(), {}, {1000, 80});
        inner->gameObject().AddComponent<CanvasGroup>();
        // Ten targets 100 apart and 90 wide, centred from x = -450 to 450, fill the 1000 of the
        // panel.
        for (int i = 0; i < 10; ++i)
            MakeRect(world, &inner->gameObject(), {-450.0f + 100.0f * i, 0}, {90, 70})->gameObject().AddComponent<Image>();
    }
    for (int b = 0; b < 100; ++b) {
        // Built without a raycaster, unlike the overlay; the bars are there as extra canvases and
        // images in the scene.
        GameObject* bar = MakeCanvas(world, RenderMode::WorldSpace, false);
        // A grid of ten by ten, 2 m apart: bar 0 is at x = -10, z = 0 and bar 99 at x = 8, z = 18.
        bar->transform().SetPosition({static_cast<float>(b % 10) * 2.0f - 10.0f, 1.0f, static_cast<float>(b / 10) * 2.0f});
        bar->GetComponent<RectTransform>()->SetSizeDelta({1.5f, 0.2f});
        MakeRect(world, bar, {}, {1.5f, 0.2f})->gameObject().AddComponent<Image>();
    }
    EventSystem& events = world.GetOrAddService<EventSystem>();
    // Counted once outside the loop and reported with the time, so a change in layout that makes
    // the point miss shows as a different hit count rather than as a faster test.
    state.counters["hits"] = static_cast<double>(events.RaycastAll({545, 965}).size());
    for (auto _ : state) benchmark::DoNotOptimize(events.RaycastAll({545, 965}));
    World::SetCurrent(nullptr);
}
BENCHMARK(HitTestAmong200TargetsAnd100WorldBars)->Unit(benchmark::kMicrosecond);

// The interface's share of a frame where nothing changes: canvas placement and the layout checks.
void IdleFrameWith1000Widgets(benchmark::State& state) {
    World world;
    World::SetCurrent(&world);
    GameObject* canvas = MakeCanvas(world, RenderMode::ScreenSpaceOverlay, true);
    // 50 panels with 19 rows each give 50 x 20 = 1,000 widgets below the canvas.
    for (int p = 0; p < 50; ++p) {
        RectTransform* panel = MakeRect(world, canvas, {}, {1000, 1000});
        panel->gameObject().AddComponent<VerticalLayoutGroup>();
        for (int i = 0; i < 19; ++i) {
            RectTransform* row = MakeRect(world, &panel->gameObject(), {}, {100, 40});
            // Odd rows get an image and even rows a text, so a panel holds nine images and ten
            // labels.
            if (i % 2) row->gameObject().AddComponent<Image>();
            else row->gameObject().AddComponent<Text>()->SetText("label");
        }
    }
    UISystem& ui = world.GetOrAddService<UISystem>();
    // The first update handles everything that is new; after it the timed ones find nothing
    // changed.
    ui.UpdateCanvases();
    for (auto _ : state) ui.UpdateCanvases();
    World::SetCurrent(nullptr);
}
BENCHMARK(IdleFrameWith1000Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
