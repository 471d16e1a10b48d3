/*
 * Checks where canvases are placed and how large they are, and how screen points convert to and
 * from them. A test builds its scene with the UIRig helpers, has the layout brought up to date by
 * Place, Step or ForceUpdateCanvases, and then compares transforms and rect sizes. Apart from the
 * scaler table, which sets its own resolutions, the numbers fit a screen of 1080 x 1920 with its
 * centre at (540, 960).
 */
#include "tests/engine/ui/UITestRig.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

using Engine::Canvas;
using Engine::CanvasScaler;
using Engine::RectTransform;
using Engine::RectTransformUtility;
using Engine::RenderMode;
using Engine::Vector2;
using Engine::Vector3;

namespace {

class CanvasTest : public ::testing::Test, public UIRig {
protected:
    // The interface camera: orthographic size 5 at (0, 0, -100), so its canvas lies in z = 0.
    Canvas* CameraCanvas(float match = 0.0f) {
        camera = MakeCamera("UICamera", {0, 0, -100}, true, false);
        Engine::GameObject* o = MakeCanvas("UI", RenderMode::ScreenSpaceCamera);
        auto* scaler = o->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->matchWidthOrHeight = match;
        auto* canvas = o->GetComponent<Canvas>();
        canvas->worldCamera.Reset(camera);
        // Comes last, since placing depends on the scaler's settings and on the camera. Tests can
        // then read the canvas without stepping a frame.
        canvas->Place();
        return canvas;
    }
    // Null until CameraCanvas() has run; the tests hand it to the conversion functions.
    Engine::Camera* camera = nullptr;
};

TEST_F(CanvasTest, ACameraCanvasFillsTheViewOfASizeFiveCamera) {
    Canvas* canvas = CameraCanvas();
    Engine::Transform& t = canvas->transform();
    // Size 5 is half the view height, so 10 world units hold the 1920 units of the canvas.
    EXPECT_NEAR(t.lossyScale().x, 10.0f / 1920.0f, 1e-7f);
    EXPECT_NEAR(t.position().z, 0.0f, 1e-5f);
    EXPECT_EQ(canvas->rectTransform().size(), (Vector2{1080, 1920}));

    // 1920 pixels over 10 units make 192 a unit, and 540 + 192 = 732.
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, {1, 0, 0});
    ExpectNear2(screen, {732, 960}, 1e-2f, "one world unit is 192 reference pixels");
    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(canvas->rectTransform(), {732, 960}, camera, world));
    EXPECT_NEAR(world.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.y, 0.0f, 1e-4f);
    EXPECT_NEAR(world.z, 0.0f, 1e-4f);
}

TEST_F(CanvasTest, AScreenPointLandsInAFullScreenCentredRect) {
    Canvas* canvas = CameraCanvas();
    RectTransform* full = MakeRect(&canvas->gameObject(), "Full", {}, {0, 0});
    // With the anchors in opposite corners and a size delta of zero, the rect takes the size of
    // its parent.
    full->SetAnchorMin({0, 0});
    full->SetAnchorMax({1, 1});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*full, {540, 600}, camera, local));
    // Local points count from the centre of the rect: 600 - 960 = -360.
    ExpectNear2(local, {0, -360}, 1e-2f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*full, {540, 600}, camera));
    // Pixel 1950 lies above the top edge at 1920.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*full, {540, 1950}, camera));
}

TEST_F(CanvasTest, TheCanvasTurnsAndMovesWithItsCameraOnTheNextFrame) {
    Canvas* canvas = CameraCanvas();
    camera->transform().SetPositionAndRotation({10, 0, -100}, Engine::Quaternion::Euler(0, 90, 0));
    w.Step();
    // The canvas keeps its distance of 100 units along the camera's forward axis, so a turn moves
    // it as well as rotating it.
    Vector3 expected = camera->transform().position() + camera->transform().forward() * 100.0f;
    Vector3 at = canvas->transform().position();
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);
    EXPECT_TRUE(canvas->transform().rotation() == camera->transform().rotation());
}

TEST_F(CanvasTest, ACameraCanvasWithoutACameraWorksAsAnOverlay) {
    Engine::GameObject* o = MakeCanvas("UI", RenderMode::ScreenSpaceCamera);
    auto* canvas = o->GetComponent<Canvas>();
    EXPECT_EQ(canvas->effectiveMode(), RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->eventCamera(), nullptr);
    // An overlay is laid out in screen pixels at scale 1, so its centre is at half the width of
    // 1080.
    EXPECT_NEAR(o->transform().position().x, 540.0f, 1e-4f);
    EXPECT_NEAR(o->transform().lossyScale().x, 1.0f, 1e-6f);
}

struct ScalerCase {
    const char* name;
    int screenWidth, screenHeight;
    float match;
    Vector2 canvasSize;
};

const ScalerCase kScalerCases[] = {
    {"ReferenceScreen", 1080, 1920, 0.5f, {1080, 1920}},
    {"TallScreenMatchingWidth", 1080, 2400, 0.0f, {1080, 2400}},
    {"TallScreenMatchingHeight", 1080, 2400, 1.0f, {864, 1920}},
    {"DoubleSizeScreen", 2160, 3840, 0.3f, {1080, 1920}},
};

class ScalerTable : public ::testing::TestWithParam<ScalerCase>, public UIRig {};

TEST_P(ScalerTable, TheCanvasRectIsTheScreenDividedByTheScaleFactor) {
    const ScalerCase& c = GetParam();
    Engine::Screen::SetResolution(c.screenWidth, c.screenHeight);
    Engine::GameObject* o = MakeCanvas("UI");
    auto* scaler = o->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->matchWidthOrHeight = c.match;
    // Applies the scaler's settings now, without running a frame.
    Canvas::ForceUpdateCanvases();
    Vector2 size = o->GetComponent<RectTransform>()->size();
    ExpectNear2(size, c.canvasSize, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScalerTable, ::testing::ValuesIn(kScalerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
