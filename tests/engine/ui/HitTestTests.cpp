/*
 * Checks which interface object is found under a screen point. Each table case builds a small
 * scene through UIRig, and one shared test casts at the screen centre, (540, 960), and compares
 * the name of the topmost hit. The same point is then sent through the input layer as a finger,
 * which must agree on whether it began over the interface. Two further tests cover the order of
 * the hits and a widget that moves.
 */
#include "tests/engine/ui/UITestRig.h"

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"

using Engine::GameObject;
using Engine::RenderMode;
using Engine::Vector2;

namespace {

struct HitCase {
    const char* name;
    // Builds the scene; the point tested is the screen centre.
    std::function<void(UIRig&)> build;
    const char* expected;  // "" for no hit
};


// Two overlapping images on one overlay canvas: "Back", then "Front".
void TwoImages(UIRig& rig, GameObject** front = nullptr) {
    GameObject* canvas = rig.MakeCanvas("Overlay");
    rig.MakeRect(canvas, "Back", {}, {300, 300});
    auto* f = rig.MakeRect(canvas, "Front", {}, {200, 200});
    // Cases that change the front image ask for it here; the others leave the pointer out.
    if (front) *front = &f->gameObject();
}

// A world canvas of 4 x 4 units facing the main camera 10 units in front of it.
void WorldButton(UIRig& rig, float turn) {
    rig.MakeCamera("Main", {0, 0, -10}, false, true);
    GameObject* canvas = rig.MakeCanvas("WorldCanvas", RenderMode::WorldSpace);
    auto* rect = canvas->GetComponent<Engine::RectTransform>();
    // Sizes on this canvas are world units, not pixels.
    rect->SetSizeDelta({4, 4});
    canvas->transform().SetPosition({0, 0, 0});
    // A turn of 0 faces the camera and 180 shows it the back, which must not be hit.
    canvas->transform().SetRotation(Engine::Quaternion::Euler(0, turn, 0));
    rig.MakeRect(canvas, "WorldButton", {}, {2, 2});
}

const HitCase kHitCases[] = {
    {"LaterSiblingIsOnTop", [](UIRig& r) { TwoImages(r); }, "Front"},
    {"GroupNotBlockingRaysPassesThrough",
     [](UIRig& r) {
         GameObject* front;
         TwoImages(r, &front);
         front->AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
     },
     "Back"},
    {"RaycastTargetOffPassesThrough",
     [](UIRig& r) {
         GameObject* front;
         TwoImages(r, &front);
         front->GetComponent<Engine::Image>()->raycastTarget = false;
     },
     "Back"},
    {"TransparentImageStillHits",
     [](UIRig& r) {
         GameObject* front;
         TwoImages(r, &front);
         // Neither the image's own alpha nor that of its group takes it out of the hit test; what
         // counts is raycastTarget and blocksRaycasts.
         front->GetComponent<Engine::Image>()->SetAlpha(0.0f);
         front->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.0f);
     },
     "Front"},
    {"InactiveIsIgnored",
     [](UIRig& r) {
         GameObject* front;
         TwoImages(r, &front);
         front->SetActive(false);
     },
     "Back"},
    {"OutsideARectMaskNothing",
     [](UIRig& r) {
         GameObject* canvas = r.MakeCanvas("Overlay");
         // The mask spans 250 to 350 above the centre, so the tested point is outside it. The
         // child's offset of -300 puts it right over the centre, where it would be hit if the mask
         // did not cut it off.
         auto* mask = r.MakeRect(canvas, "Mask", {0, 300}, {100, 100}, false);
         mask->gameObject().AddComponent<Engine::RectMask>();
         r.MakeRect(&mask->gameObject(), "Big", {0, -300}, {400, 400});
     },
     ""},
    {"OverlayIsOverACameraCanvas",
     [](UIRig& r) {
         auto* camera = r.MakeCamera("UICamera", {0, 0, -100}, true, false);
         // Sorting order 50 against the overlay's 0: the render mode outranks the order.
         GameObject* cam = r.MakeCanvas("CameraCanvas", RenderMode::ScreenSpaceCamera, 50);
         cam->GetComponent<Engine::Canvas>()->worldCamera.Reset(camera);
         r.MakeRect(cam, "OnCamera", {}, {300, 300});
         r.MakeRect(r.MakeCanvas("Overlay", RenderMode::ScreenSpaceOverlay, 0), "OnOverlay", {}, {300, 300});
     },
     "OnOverlay"},
    {"HigherSortingOrderIsOnTop",
     [](UIRig& r) {
         // The higher canvas is made first, so a rule of latest on top would give the wrong
         // answer.
         r.MakeRect(r.MakeCanvas("High", RenderMode::ScreenSpaceOverlay, 5), "OnHigh", {}, {300, 300});
         r.MakeRect(r.MakeCanvas("Low", RenderMode::ScreenSpaceOverlay, 1), "OnLow", {}, {300, 300});
     },
     "OnHigh"},
    {"ACanvasWithoutRaycasterIsNotHit",
     [](UIRig& r) {
         // This empty canvas brings the raycaster that makes the event system, which the test
         // needs before it can cast at all.
         r.MakeCanvas("Heard", RenderMode::ScreenSpaceOverlay, 0);
         r.MakeRect(r.MakeCanvas("Silent", RenderMode::ScreenSpaceOverlay, 9, false), "Unheard", {}, {300, 300});
     },
     ""},
    {"WorldButtonThroughTheMainCamera", [](UIRig& r) { WorldButton(r, 0.0f); }, "WorldButton"},
    // Each canvas is tested along its own camera's ray: the interface camera looks far to the side.
    {"EachCanvasSeesThroughItsOwnCamera",
     [](UIRig& r) {
         // Both canvases have a widget at the centre of their own camera's view. Cast along the
         // main camera's ray, the interface canvas far to the side would be missed and WorldButton
         // would win.
         WorldButton(r, 0.0f);
         auto* camera = r.MakeCamera("UICamera", {1000, 0, -100}, true, false);
         GameObject* cam = r.MakeCanvas("CameraCanvas", RenderMode::ScreenSpaceCamera, 50);
         cam->GetComponent<Engine::Canvas>()->worldCamera.Reset(camera);
         r.MakeRect(cam, "OnCamera", {}, {300, 300});
     },
     "OnCamera"},
    {"ReversedWorldCanvasIsSkipped", [](UIRig& r) { WorldButton(r, 180.0f); }, ""},
};

class HitTable : public ::testing::TestWithParam<HitCase>, public UIRig {};

TEST_P(HitTable, TheTopmostTargetAtTheScreenCentreIsHit) {
    GetParam().build(*this);
    // Looked up after the scene is built, because the event system comes into being with it.
    auto* events = w.world.FindService<Engine::EventSystem>();
    ASSERT_NE(events, nullptr) << "the first raycaster makes the event system";
    auto hits = events->RaycastAll({540, 960});
    // An empty list becomes "", the table's mark for no hit.
    std::string top = hits.empty() ? "" : hits.front().gameObject->name;
    EXPECT_EQ(top, GetParam().expected);
    EXPECT_EQ(input().FindFinger(0), nullptr);
    // The input layer's over-interface test is the same hit test.
    input().InjectFingerDown(0, {540, 960});
    // The injected finger reaches the input state during this frame.
    w.Step();
    ASSERT_NE(input().FindFinger(0), nullptr);
    EXPECT_EQ(input().FindFinger(0)->startedOverGui, !top.empty());
}

INSTANTIATE_TEST_SUITE_P(Hits, HitTable, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

class HitTest : public ::testing::Test, public UIRig {};

TEST_F(HitTest, HitsAreOrderedTopmostFirstAndMissesAreEmpty) {
    TwoImages(*this);
    auto& events = *w.world.FindService<Engine::EventSystem>();
    auto hits = events.RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].gameObject->name, "Back");
    // 120 pixels to the right is past Front's half width of 100 but within Back's 150.
    EXPECT_EQ(events.RaycastAll({540 + 120, 960}).front().gameObject->name, "Back");
    EXPECT_TRUE(events.RaycastAll({10, 10}).empty());
}

TEST_F(HitTest, AMovedWidgetIsHitWhereItNowIs) {
    GameObject* canvas = MakeCanvas("Overlay");
    auto* rect = MakeRect(canvas, "Mover", {}, {100, 100});
    auto& events = *w.world.FindService<Engine::EventSystem>();
    ASSERT_EQ(events.RaycastAll({540, 960}).size(), 1u);
    rect->SetAnchoredPosition({300, 0});
    // No frame is stepped after the move, so the cast itself must work from the current position:
    // the centre is now free and 540 + 300 = 840 is hit.
    EXPECT_TRUE(events.RaycastAll({540, 960}).empty());
    EXPECT_EQ(events.RaycastAll({840, 960}).size(), 1u);
}

}  // namespace
