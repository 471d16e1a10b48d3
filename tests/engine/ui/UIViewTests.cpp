/*
 * Checks how UIView reports the interface, as one JSON line per widget and as a list of views. The
 * first test builds a small overlay canvas and compares the whole dump, so key order, hierarchy
 * order and rects all count. The second looks at a canvas that is drawn through a camera.
 */
#include "tests/engine/ui/UITestRig.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIView.h"

namespace {

class UIViewTest : public ::testing::Test, public UIRig {};

TEST_F(UIViewTest, TheDumpListsWidgetsInHierarchyOrderWithTheirScreenRects) {
    Engine::GameObject* canvas = MakeCanvas("Loading", Engine::RenderMode::ScreenSpaceOverlay, 100);
    canvas->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.5f);
    auto* cover = MakeRect(canvas, "Cover", {}, {0, 0});
    // With the anchors at opposite corners and a size delta of zero the cover takes its parent's
    // whole rect, 1080 x 1920.
    cover->SetAnchorMin({0, 0});
    cover->SetAnchorMax({1, 1});
    auto* bar = cover->gameObject().GetComponent<Engine::Image>();
    bar->sprite = "Bar";
    bar->type = Engine::Image::Type::Filled;
    bar->SetFillAmount(0.25f);
    // The anchor is the screen's centre, (540, 960), so the rect's centre is (540, 60) and its low
    // left corner (540 - 200, 60 - 30) = (340, 30).
    auto* label = MakeRect(canvas, "Version", {0, -900}, {400, 60}, false);
    label->gameObject().AddComponent<Engine::Text>()->SetText("BUILD VERSION 1.0");
    auto* music = MakeRect(canvas, "Music", {}, {10, 10}, false);
    music->gameObject().AddComponent<Engine::Toggle>()->SetIsOnWithoutNotify(false);
    // An inactive widget stays in the dump with "active":false and still has its rect.
    music->gameObject().SetActive(false);
    // An object with no UI component must add no line to the dump.
    w.world.CreateGameObject("NotInterface");

    std::string dump = Engine::UIView::DumpLines(w.world);
    EXPECT_EQ(dump,
              R"({"path":"Loading","active":true,"screen":[0,0,1080,1920],"alpha":0.5,"interactable":true,"canvas":"ScreenSpaceOverlay"})"
              "\n"
              R"({"path":"Loading/Cover","active":true,"screen":[0,0,1080,1920],"alpha":0.5,"interactable":true,"sprite":"Bar","fill":0.25})"
              "\n"
              R"({"path":"Loading/Version","active":true,"screen":[340,30,400,60],"alpha":0.5,"interactable":true,"text":"BUILD VERSION 1.0"})"
              "\n"
              R"({"path":"Loading/Music","active":false,"screen":[535,955,10,10],"alpha":0.5,"interactable":true,"isOn":false})"
              "\n");
}

TEST_F(UIViewTest, ACameraCanvasIsSeenThroughItsCamera) {
    auto* camera = MakeCamera("UICamera", {0, 0, -100}, true, false);
    Engine::GameObject* canvas = MakeCanvas("UI", Engine::RenderMode::ScreenSpaceCamera);
    canvas->GetComponent<Engine::Canvas>()->worldCamera.Reset(camera);
    // MakeCanvas placed the canvas before it had a camera, so it has to be updated again before
    // its rect is read.
    Engine::Canvas::ForceUpdateCanvases();
    auto views = Engine::UIView::Collect(w.world);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].canvas, "ScreenSpaceCamera");
    EXPECT_NEAR(views[0].screen.x, 0.0f, 0.01f);
    EXPECT_NEAR(views[0].screen.width, 1080.0f, 0.01f);
    EXPECT_NEAR(views[0].screen.height, 1920.0f, 0.01f);
}

}  // namespace
