/*
 * Checks, by sampling pixels of a real window, that a mask clips the widgets below it and that a
 * world canvas is drawn as part of the scene. Each test opens the window, builds its scene, runs a
 * frame and then reads the picture at points given on the reference screen. Strong, distinct
 * colours tell which object was drawn there.
 */
#include "engine/ui/RectMask.h"
#include "engine/ui/UIView.h"
#include "tests/engine/window/WindowRig.h"

namespace {

bool Magenta(const uint8_t* p) {
    return p[0] > 150 && p[2] > 150 && p[1] < 80;
}

class WindowCanvas : public WindowRig {
protected:
    // Needs camera to be set, which each test does itself after opening the window.
    Engine::Vector2 ScreenOf(Engine::Vector3 world) {
        Engine::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    Engine::Camera* camera = nullptr;
};

TEST_F(WindowCanvas, ARectMaskClipsTheWidgetsBelowItToItsRect) {
    OpenWindow();
    camera = MakeCamera({0, 8, -10}, {0, 0, 0});
    Engine::GameObject* overlay = MakeOverlay();
    Engine::RectTransform* viewport = MakeRect(overlay, "Viewport", {0, 0}, {400, 400});
    viewport->gameObject().AddComponent<Engine::RectMask>();
    Engine::RectTransform* content = MakeRect(&viewport->gameObject(), "Content", {0, 0}, {1000, 1000});
    content->gameObject().AddComponent<Engine::Image>()->SetColor(Engine::Color(1, 0, 1));
    Frame();
    Engine::RgbImage picture = Picture();
    // The viewport's rect is 340..740 x 760..1160 on the reference screen.
    EXPECT_TRUE(Magenta(At(picture, *window, {540, 960})));
    EXPECT_TRUE(Magenta(At(picture, *window, {350, 770})));
    // The content covers 40..1040 x 460..1460, so all four points lie on it and outside the
    // viewport. Without the mask they would be magenta.
    for (Engine::Vector2 outside : {Engine::Vector2{300, 960}, Engine::Vector2{780, 960}, Engine::Vector2{540, 720},
                                    Engine::Vector2{540, 1200}}) {
        EXPECT_FALSE(Magenta(At(picture, *window, outside))) << outside.x << ", " << outside.y;
    }
}

TEST_F(WindowCanvas, AWorldCanvasIsAQuadInTheSceneBehindNearerObjects) {
    OpenWindow();
    camera = MakeCamera({0, 8, -10}, {0, 0, 0});
    MakeShape("Ground", Engine::PrimitiveType::Plane, {0, 0, 0}, Engine::Color(0.1f, 0.8f, 0.1f), {2, 1, 2});
    MakeShape("Cube", Engine::PrimitiveType::Cube, {-1.2f, 0.5f, -1.5f}, Engine::Color(1, 0, 0));
    // A 4 m board lying on the ground around the origin.
    Engine::GameObject* board = w.world.CreateGameObject("Board");
    auto* boardRect = board->AddComponent<Engine::RectTransform>();
    board->AddComponent<Engine::Canvas>()->renderMode = Engine::RenderMode::WorldSpace;
    boardRect->SetSizeDelta({400, 400});
    // Raised 0.01 above the ground so that the two surfaces do not fight for the same depth.
    board->transform().SetPosition({0, 0.01f, 0});
    board->transform().SetRotation(Engine::Quaternion::Euler(90, 0, 0));
    // 400 units * 0.01 = 4 m, so the board reaches from -2 to 2 on x and z.
    board->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    MakeRect(board, "Paint", {0, 0}, {400, 400})->gameObject().AddComponent<Engine::Image>()->SetColor(
        Engine::Color(1, 0, 1));
    Frame();
    Engine::RgbImage picture = Picture();
    EXPECT_TRUE(Magenta(At(picture, *window, ScreenOf({0, 0.01f, 0}))));
    EXPECT_TRUE(Magenta(At(picture, *window, ScreenOf({1.5f, 0.01f, 1.5f}))));
    // The cube stands on the board's near left part, closer to the camera, so depth must let it
    // cover the board.
    EXPECT_TRUE(Dominant(At(picture, *window, ScreenOf({-1.2f, 0.5f, -1.5f})), 0)) << "the board hides the cube";
    // Seen in perspective the far edge is shorter: the screen bounds' far corners show the ground.
    Engine::Vector2 nearRight = ScreenOf({2, 0.01f, -2}), farRight = ScreenOf({2, 0.01f, 2});
    ASSERT_GT(nearRight.x, farRight.x + 20);
    // The point is just left of the near corner and just below the far edge: inside the board's
    // screen bounds but right of its slanted side. A board drawn as a flat screen rect would be
    // magenta here. The 20 units asked for above keep the sample clear of that side.
    EXPECT_TRUE(Dominant(At(picture, *window, {nearRight.x - 4, farRight.y - 4}), 1));
}

}  // namespace
