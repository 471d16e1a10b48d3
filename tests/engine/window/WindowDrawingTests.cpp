/*
 * Draws small scenes in a window on a virtual display, reads the frame back and checks the colour
 * at chosen points. A test typically opens the window, fills the world, runs Frame() and then
 * probes pixels or asks the input service. World points go through the camera, and widgets through
 * their collected rectangles, to the 1080 x 1920 reference screen, from which At() finds the
 * window's pixel. Shaded surfaces are judged by their leading channel or by channel ratios, so
 * lighting can darken them without failing a test.
 */
#include <set>

#include "engine/input/InputSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UIView.h"
#include "engine/window/PngFile.h"
#include "tests/engine/window/WindowRig.h"

namespace {

// The scene the drawing tests look at: a green ground, a red cube left and a blue sphere right of
// the origin, and over them a yellow image and a white label.
class WindowScene : public WindowRig {
protected:
    // Keeps pointers to the objects the tests look up later; the world owns them. The camera
    // stands above and behind the origin and looks down at it.
    void Build() {
        camera = MakeCamera({0, 8, -10}, {0, 0, 0});
        MakeShape("Ground", Engine::PrimitiveType::Plane, {0, 0, 0}, Engine::Color(0.1f, 0.8f, 0.1f), {2, 1, 2},
                  "Ground");
        cube = MakeShape("Cube", Engine::PrimitiveType::Cube, {-2, 0.5f, 0}, Engine::Color(1, 0, 0));
        sphere = MakeShape("Sphere", Engine::PrimitiveType::Sphere, {2, 0.5f, 0}, Engine::Color(0, 0, 1));
        Engine::GameObject* overlay = MakeOverlay();
        image = MakeRect(overlay, "Badge", {-200, -500}, {300, 200});
        image->gameObject().AddComponent<Engine::Image>()->SetColor(Engine::Color(1, 1, 0));
        label = MakeRect(overlay, "Label", {0, 700}, {800, 160});
        auto* text = label->gameObject().AddComponent<Engine::Text>();
        text->fontSize = 120;
        text->alignment = Engine::TextAnchor::MiddleCenter;
        text->SetText("BONEHOLD");
    }

    // Finds the widget by the address of its game object in a fresh collection, so the rectangle
    // is the one at the time of the call. Without a match it records a failure, which does not
    // stop the test, and returns an empty rectangle.
    Engine::Rect ScreenRectOf(const Engine::RectTransform* rect) {
        for (const auto& v : Engine::UIView::Collect(w.world)) {
            if (v.object == &rect->gameObject()) return v.screen;
        }
        ADD_FAILURE() << "no such widget";
        return {};
    }

    // Drops the depth in z. The point is in reference-screen units, so At() can place it in a
    // window of another size.
    Engine::Vector2 ScreenOf(Engine::Vector3 world) {
        Engine::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Probes the projected centre of each shape. At() applies the window's current fit, so the
    // same check serves before and after a resize.
    void ExpectObjectsWhereTheCameraSeesThem(const Engine::RgbImage& picture) {
        EXPECT_TRUE(Dominant(At(picture, *window, ScreenOf({-2, 0.5f, 0})), 0)) << "the cube is not red";
        EXPECT_TRUE(Dominant(At(picture, *window, ScreenOf({2, 0.5f, 0})), 2)) << "the sphere is not blue";
    }

    Engine::Camera* camera = nullptr;
    Engine::MeshRenderer* cube = nullptr;
    Engine::MeshRenderer* sphere = nullptr;
    Engine::RectTransform* image = nullptr;
    Engine::RectTransform* label = nullptr;
};

TEST_F(WindowScene, OneFrameShowsTheSceneThroughTheMainCameraAndTheOverlayOverIt) {
    OpenWindow();
    Build();
    Frame();
    Engine::RgbImage picture = Picture();
    // A failed read yields an empty picture, so the size is asserted before a pixel is touched.
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    std::set<uint32_t> colours;
    // Steps over seven pixels of three bytes at a time, about 74,000 samples of the 518,400
    // pixels; the i + 2 bound keeps the last triple inside the buffer.
    for (size_t i = 0; i + 2 < picture.pixels.size(); i += 3 * 7) {
        // Packs the three bytes into one number so the set counts distinct colours: (255, 0, 16)
        // becomes 0xFF0010.
        colours.insert(picture.pixels[i] << 16 | picture.pixels[i + 1] << 8 | picture.pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 20u) << "the picture is nearly blank";

    ExpectObjectsWhereTheCameraSeesThem(picture);
    // Close to the 1920 edge the camera looks past the far end of the ground, so only its
    // background shows. The tolerance of 2 leaves room for rounding to bytes.
    const uint8_t* sky = At(picture, *window, {540, 1900});
    Engine::Color background = camera->backgroundColor;
    EXPECT_NEAR(sky[0], background.r * 255, 2);
    EXPECT_NEAR(sky[1], background.g * 255, 2);
    EXPECT_NEAR(sky[2], background.b * 255, 2);
    // This point lies on the ground between the two shapes and nearer the camera, clear of both.
    const uint8_t* ground = At(picture, *window, ScreenOf({0, 0, -5}));
    EXPECT_TRUE(Dominant(ground, 1)) << "the ground is not green";

    const uint8_t* yellow = At(picture, *window, ScreenRectOf(image).center());
    EXPECT_GT(yellow[0], 230);
    EXPECT_GT(yellow[1], 230);
    EXPECT_LT(yellow[2], 30);

    Engine::Rect words = ScreenRectOf(label);
    int light = 0;
    // Two reference units are one pixel here, as 540 / 1080 = 0.5, so the loop visits each pixel
    // of the label about once.
    for (float y = words.y; y < words.yMax(); y += 2) {
        for (float x = words.x; x < words.xMax(); x += 2) {
            const uint8_t* p = At(picture, *window, {x, y});
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++light;
        }
    }
    EXPECT_GT(light, 100) << "the label shows no light pixels";
}

TEST_F(WindowScene, AResizedWindowShowsTheSamePictureBetweenBarsAndMapsPressesIntoIt) {
    OpenWindow();
    Build();
    Frame();
    window->Resize(800, 800);
    Frame();
    ASSERT_EQ(window->fit().windowWidth, 800);
    ASSERT_EQ(window->fit().windowHeight, 800);
    // The scale is the smaller of 800 / 1080 and 800 / 1920, about 0.417. That makes the picture
    // 1080 * 0.417 = 450 wide and 800 high, and leaves (800 - 450) / 2 = 175 for the bar on each
    // side.
    EXPECT_EQ(window->fit().width, 450);
    EXPECT_EQ(window->fit().height, 800);
    EXPECT_EQ(window->fit().x, 175);
    Engine::RgbImage picture = Picture();
    ASSERT_EQ(picture.width, 800);
    const uint8_t* bar = picture.At(100, 400);
    EXPECT_EQ(bar[0] + bar[1] + bar[2], 0) << "the bars are not black";
    ExpectObjectsWhereTheCameraSeesThem(picture);
    EXPECT_EQ(Engine::Screen::width(), 1080) << "the game's screen does not follow the window";

    auto& input = w.world.GetOrAddService<Engine::InputSystem>();
    std::vector<Engine::Vector2> downs;
    input.fingerDown.Add([&](const Engine::Finger& f) {
        EXPECT_EQ(f.index, 0);
        downs.push_back(f.screenPosition);
    });
    // The press maps back through the fit: (400 - 175) / 450 * 1080 = 540 and 400 / 800 * 1920 =
    // 960, the middle of the reference screen.
    window->PushMouseButton(400, 400, true);
    Frame();
    window->PushMouseButton(400, 400, false);
    Frame();
    // 80 is left of the picture's edge at 175. The first press was released a frame earlier, so a
    // press let through here would show up as a second entry in downs.
    window->PushMouseButton(80, 400, true);
    Frame();
    window->PushMouseButton(80, 400, false);
    Frame();
    ASSERT_EQ(downs.size(), 1u) << "a press in a bar arrived";
    EXPECT_FLOAT_EQ(downs[0].x, 540.0f);
    EXPECT_FLOAT_EQ(downs[0].y, 960.0f);
}

TEST_F(WindowRig, KeysArriveAsTheGamesKeyCodes) {
    OpenWindow();
    auto& input = w.world.GetOrAddService<Engine::InputSystem>();
    window->PushKey("Escape", true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Engine::KeyCode::Escape));
    // Shift goes down one frame before R, so at the checks it is still held but no longer newly
    // pressed, while R is new in the latest frame.
    window->PushKey("Escape", false);
    window->PushKey("Left Shift", true);
    Frame();
    window->PushKey("R", true);
    Frame();
    EXPECT_FALSE(input.GetKey(Engine::KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(Engine::KeyCode::LeftShift));
    EXPECT_TRUE(input.GetKeyDown(Engine::KeyCode::R));
    EXPECT_FALSE(input.GetKeyDown(Engine::KeyCode::LeftShift)) << "a held key went down twice";
}

TEST_F(WindowRig, TeamTexturesAndGroundZonesShowTheirTableColours) {
    // The table is in place before OpenWindow() hands the content folder to the window.
    WriteContent("textures.json", R"({"textures": {"Team_Orange": [1, 0.5, 0, 1]}})");
    OpenWindow();
    Engine::Camera* camera = MakeCamera({0, 8, -10}, {0, 0, 0});
    MakeShape("Ground", Engine::PrimitiveType::Plane, {0, 0, 0}, Engine::Color(0.1f, 0.8f, 0.1f), {2, 1, 2},
              "Ground");
    Engine::GameObject* body = w.world.CreateGameObject("Body");
    body->transform().SetPosition({3, 0, 3});
    auto* skin = body->AddComponent<Engine::SkinnedMeshRenderer>();
    Engine::MaterialPropertyBlock block;
    block.SetTexture("_MainTex", "Team_Orange");
    skin->SetPropertyBlock(block);
    // The zone is centred on x = -3, z = -2 with radius 2. The outside probe at (3, 0, -4) is
    // about 6.3 away and must stay green. These values are global shader state, which TearDown()
    // resets for the next test.
    Engine::Shader::SetGlobalVector("_PlayerCenter", Engine::Vector4(-3, 0, -2, 0));
    Engine::Shader::SetGlobalFloat("_PlayerRadius", 2.0f);
    Engine::Shader::SetGlobalColor("_PlayerColor", Engine::Color(0.2f, 0.3f, 1.0f, 1.0f));
    Frame();
    Engine::RgbImage picture = Picture();
    auto screen = [&](Engine::Vector3 p) {
        Engine::Vector3 s = camera->WorldToScreenPoint(p);
        return Engine::Vector2{s.x, s.y};
    };
    const uint8_t* orange = At(picture, *window, screen({3, 1, 3}));
    EXPECT_GT(orange[0], 100);
    // Lighting scales the channels together, so the table's 1 : 0.5 ratio is checked instead of
    // fixed values: a red of 180 allows a green from 78 to 102.
    EXPECT_NEAR(orange[1], orange[0] / 2, 12);
    EXPECT_LT(orange[2], 20);
    EXPECT_TRUE(Dominant(At(picture, *window, screen({-3, 0, -2})), 2)) << "the player zone does not show";
    EXPECT_TRUE(Dominant(At(picture, *window, screen({3, 0, -4})), 1)) << "the ground outside the zone changed";
}

TEST_F(WindowRig, CapturesAreWrittenBelowTheDataFolderAfterTheFrameIsDrawn) {
    OpenWindow();
    MakeCamera({0, 8, -10}, {0, 0, 0});
    EXPECT_TRUE(Engine::ScreenCapture::CaptureScreenshot("Screenshots/shot.png", 2));
    // From the data folder this path would lead to the scratch folder itself, which is where the
    // next check looks for a stray file.
    EXPECT_FALSE(Engine::ScreenCapture::CaptureScreenshot("../escape.png"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "escape.png"));
    Frame();
    auto shot = Engine::PngFile::Read((scratch / "data" / "Screenshots" / "shot.png").string());
    ASSERT_TRUE(shot) << shot.error();
    // The factor 2 passed with the request doubles the 540 x 960 window.
    EXPECT_EQ(shot->width, 1080);
    EXPECT_EQ(shot->height, 1920);
    Engine::Color sky = Engine::Camera::main()->backgroundColor;
    EXPECT_NEAR(shot->At(540, 100)[2], sky.b * 255, 2);
}

}  // namespace

namespace {

TEST_F(WindowRig, LinesShadeFromTheirStartColourToTheirEndColour) {
    OpenWindow();
    Engine::Camera* camera = MakeCamera({0, 8, -10}, {0, 0, 0});
    Engine::GameObject* o = w.world.CreateGameObject("Trail");
    auto* line = o->AddComponent<Engine::LineRenderer>();
    line->SetPositions({{-4, 1, 0}, {4, 1, 0}});
    line->startWidth = line->endWidth = 0.6f;
    line->startColor = Engine::Color(1, 0, 0);
    line->endColor = Engine::Color(0, 0, 1);
    Frame();
    Engine::RgbImage picture = Picture();
    auto at = [&](Engine::Vector3 p) {
        Engine::Vector3 s = camera->WorldToScreenPoint(p);
        return At(picture, *window, {s.x, s.y});
    };
    EXPECT_TRUE(Dominant(at({-3.6f, 1, 0}), 0)) << "the start is not red";
    EXPECT_TRUE(Dominant(at({3.6f, 1, 0}), 2)) << "the end is not blue";
    const uint8_t* middle = at({0, 1, 0});
    // Halfway, a linear blend has about 128 in both red and blue; 80 leaves a margin and still
    // rules out either pure end colour.
    EXPECT_GT(middle[0], 80);
    EXPECT_GT(middle[2], 80);
}

}  // namespace
