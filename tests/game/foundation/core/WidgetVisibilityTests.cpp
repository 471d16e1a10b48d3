/*
 * Checks two UI helpers against a headless world: how many corners of a rectangle a camera sees,
 * and how a scroll view is moved to centre an item. The fixture builds an orthographic camera and
 * a canvas drawn through it, and the tests hang rectangles below that canvas. World corners depend
 * on the canvas having been placed, so the fixture finishes that before a test adds its first
 * rectangle. Utils keeps its screen bounds in static state, which is reset on both sides of each
 * test.
 */
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/Utils.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/HeadlessWorld.h"

using Engine::RectTransform;

namespace {

class WidgetVisibilityTest : public ::testing::Test {
protected:
    WidgetVisibilityTest() {
        Engine::Screen::ResetForTests();
        Utils::ResetForTests();
        Engine::GameObject* cam = w.world.CreateGameObject("UICamera");
        cam->transform().SetPosition({0, 0, -100});
        camera = cam->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        canvas = w.world.CreateGameObject("UI");
        canvas->AddComponent<RectTransform>();
        auto* c = canvas->AddComponent<Engine::Canvas>();
        c->renderMode = Engine::RenderMode::ScreenSpaceCamera;
        // The render mode and camera are set before Place() runs, since the canvas is laid out for
        // that camera.
        c->worldCamera.Reset(camera);
        c->Place();
    }
    // Drops the cached screen bounds, which would otherwise carry over into whichever test runs
    // next in the process.
    ~WidgetVisibilityTest() override { Utils::ResetForTests(); }

    RectTransform* Rect(Engine::GameObject* parent, Engine::Vector2 position, Engine::Vector2 size) {
        auto* r = w.world.CreateGameObject("Rect", &parent->transform())->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    }

    TestSupport::HeadlessWorld w;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* canvas = nullptr;
};

TEST_F(WidgetVisibilityTest, CornersOnScreenAreCountedThroughTheCamera) {
    RectTransform* inside = Rect(canvas, {0, 0}, {200, 200});
    // Centred on x = 540 and 200 wide, it spans 440 to 640. Half of the 1080 wide screen is 540,
    // so the two left corners are on screen and the two right ones are off.
    RectTransform* straddling = Rect(canvas, {540, 0}, {200, 200});
    RectTransform* outside = Rect(canvas, {0, 2000}, {200, 200});
    EXPECT_EQ(Extensions::CountCornersVisibleFrom(*inside, *camera), 4);
    EXPECT_TRUE(Extensions::IsFullyVisibleFrom(*inside, *camera));
    EXPECT_EQ(Extensions::CountCornersVisibleFrom(*straddling, *camera), 2);
    EXPECT_TRUE(Extensions::IsVisibleFrom(*straddling, *camera));
    EXPECT_FALSE(Extensions::IsFullyVisibleFrom(*straddling, *camera));
    EXPECT_FALSE(Extensions::IsVisibleFrom(*outside, *camera));

    Engine::Vector3 corners[4];
    straddling->GetWorldCorners(corners);
    EXPECT_TRUE(Utils::VisibleByCamera(corners, *camera));
    EXPECT_EQ(Utils::screenBounds.width, 1080.0f) << "filled on first use";
    outside->GetWorldCorners(corners);
    EXPECT_FALSE(Utils::VisibleByCamera(corners, *camera));
}

TEST_F(WidgetVisibilityTest, ScrollingToAnItemBringsItsCentreToTheViewsCentre) {
    RectTransform* view = Rect(canvas, {0, 0}, {400, 400});
    auto* scroll = view->gameObject().AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = Rect(&view->gameObject(), {0, 0}, {400, 1000});
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    content->SetPivot({0.5f, 1});
    // Anchors and pivot now sit at the top edge, so the position is set again to line the
    // content's top up with the view's top.
    content->SetAnchoredPosition({0, 0});
    scroll->content.Reset(content);
    RectTransform* item = Rect(&content->gameObject(), {0, 0}, {400, 100});
    item->SetAnchorMin({0.5f, 1});
    item->SetAnchorMax({0.5f, 1});
    item->SetAnchoredPosition({0, -700});  // its centre 700 below the content's top
    // A leftover velocity would carry the content past the target on later frames, so the helper
    // has to clear it.
    scroll->SetVelocity({0, 500});

    Extensions::ScrollToRectTransformVertical(*scroll, *item);

    // The view's centre is 200 below its top, so the content must move up 700 - 200 = 500 of the
    // 1000 - 400 = 600 it can scroll. Position 1 is the top, which gives 1 - 500/600, about 0.167.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - (700.0f - 200.0f) / 600.0f, 1e-4f);
    EXPECT_EQ(scroll->velocity(), (Engine::Vector2{0, 0}));
    Engine::Vector3 centre = item->transform().position();
    Engine::Vector3 viewCentre = view->transform().position();
    EXPECT_NEAR(centre.y, viewCentre.y, 1e-3f);
}

}  // namespace
