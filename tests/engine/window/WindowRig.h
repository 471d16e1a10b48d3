/*
 * Gives each test a fresh headless world, a real window drawing it and helpers that build objects
 * and read pixels. SetUp() prepares the shared engine state and folders but opens no window, so a
 * test can write content files first and then call OpenWindow(). After that, Frame() advances and
 * draws the game, Picture() copies the result out and At() looks up a pixel in it. Engine settings
 * such as the screen and shader globals outlive a world, so they are reset around each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/RegisterCameraComponents.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/Shader.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/SpriteAtlases.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/window/Window.h"
#include "tests/engine/window/VirtualDisplay.h"
#include "tests/support/HeadlessWorld.h"

// A world with a 540 x 960 window on the tests' own virtual display, and a scratch data and content
// folder. Skips where Xvfb is not installed; fails where it is but no window opens.
class WindowRig : public ::testing::Test {
protected:
    // A skip or a failed assertion here returns at once and the test body does not run, but
    // TearDown() still does, so it has to cope with a half-finished set-up.
    void SetUp() override {
        if (!TestSupport::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
        std::string started = TestSupport::VirtualDisplay::Start();
        ASSERT_EQ(started, "");
        Engine::Screen::ResetForTests();
        Engine::Shader::ResetForTests();
        Engine::SpriteAtlases::ResetForTests();
        Engine::TextMetrics::ResetForTests();
        Engine::RegisterRenderComponents(w.registry());
        Engine::RegisterUIComponents(w.registry());
        Engine::RegisterCameraComponents(w.registry());
        // Process id and test name keep tests running in parallel apart; the removal below clears
        // leftovers from an earlier process with the same id.
        scratch = std::filesystem::temp_directory_path() /
                  ("bonehold-window-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch / "data");
        std::filesystem::create_directories(scratch / "content" / "render");
        Engine::Application::SetPersistentDataPath((scratch / "data").string());
    }

    void TearDown() override {
        // The window was opened on the world and goes first, while the world and the shared engine
        // state are still there.
        window.reset();
        Engine::Shader::ResetForTests();
        Engine::TextMetrics::ResetForTests();
        Engine::Screen::ResetForTests();
        // The path is still empty when SetUp() stopped before choosing it.
        if (!scratch.empty()) std::filesystem::remove_all(scratch);
    }

    // Call it once per test before Frame() or Picture(), which use the window unchecked. Vsync is
    // off so that frames do not wait for a display's refresh.
    void OpenWindow(int width = 540, int height = 960) {
        Engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.contentDir = (scratch / "content").string();
        options.vsync = false;
        auto opened = Engine::Window::Open(w.world, options);
        ASSERT_TRUE(opened) << opened.error();
        window = std::move(*opened);
        window->PollEvents();
    }

    // One frame of the game, drawn.
    void Frame() {
        // Events are polled before the step so that input pushed by a test reaches the game in
        // this same frame, and drawing comes last so that the picture shows the step's result.
        window->PollEvents();
        w.Step();
        auto drawn = window->Draw();
        ASSERT_TRUE(drawn) << drawn.error();
    }

    // A failed read is recorded without ending the test, and the caller gets an empty picture.
    Engine::RgbImage Picture() {
        auto frame = window->ReadFrame();
        EXPECT_TRUE(frame) << frame.error();
        return frame ? *frame : Engine::RgbImage{};
    }

    // The picture's pixel at a reference-screen point.
    static const uint8_t* At(const Engine::RgbImage& image, const Engine::Window& window, Engine::Vector2 reference) {
        // The clamp keeps border points inside the image: x = 1080 maps to 540 in a 540-wide
        // window and becomes 539. The returned pointer leads into the image, which must outlive
        // it.
        Engine::Vector2 p = window.fit().ToWindow(reference);
        int x = std::clamp(static_cast<int>(p.x), 0, image.width - 1);
        int y = std::clamp(static_cast<int>(p.y), 0, image.height - 1);
        return image.At(x, y);
    }

    Engine::Camera* MakeCamera(Engine::Vector3 position, Engine::Vector3 lookAt) {
        Engine::GameObject* o = w.world.CreateGameObject("Main Camera");
        o->transform().SetPosition(position);
        // The rotation comes from the direction to the target, so lookAt must differ from
        // position.
        o->transform().SetRotation(Engine::Quaternion::LookRotation(lookAt - position));
        auto* camera = o->AddComponent<Engine::Camera>();
        camera->isMain = true;
        return camera;
    }

    Engine::MeshRenderer* MakeShape(const std::string& name, Engine::PrimitiveType shape, Engine::Vector3 position,
                                    Engine::Color color, Engine::Vector3 scale = {1, 1, 1},
                                    const std::string& material = "Default") {
        Engine::GameObject* o = w.world.CreateGameObject(name);
        o->transform().SetPosition(position);
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<Engine::MeshRenderer>();
        r->SetShape(shape);
        // Each shape gets a material of its own, so colouring one leaves the others alone. The
        // colour is set afterwards because it belongs to the material now assigned.
        r->SetSharedMaterial(std::make_shared<Engine::Material>(material));
        r->material().SetColor(color);
        return r;
    }

    Engine::GameObject* MakeOverlay() {
        Engine::GameObject* o = w.world.CreateGameObject("Overlay");
        o->AddComponent<Engine::RectTransform>();
        o->AddComponent<Engine::Canvas>()->Place();
        return o;
    }

    // Parents the widget to the canvas object, so the position is relative to that canvas and not
    // to the screen's corner.
    Engine::RectTransform* MakeRect(Engine::GameObject* canvas, const std::string& name, Engine::Vector2 position,
                                    Engine::Vector2 size) {
        Engine::GameObject* o = w.world.CreateGameObject(name, &canvas->transform());
        auto* rect = o->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    // Works only after SetUp() has made the render folder, since a file stream creates no
    // directories. Binary mode keeps the text byte for byte.
    void WriteContent(const std::string& file, const std::string& text) {
        std::ofstream out(scratch / "content" / "render" / file, std::ios::binary);
        out << text;
    }

    // Declared before the window, so it is also destroyed after it.
    TestSupport::HeadlessWorld w{1.0f / 60.0f};
    std::unique_ptr<Engine::Window> window;
    std::filesystem::path scratch;
};

// True when the channel exceeds 80 and leads both others by more than 40; the modulo wraps round
// to the other two. (120, 70, 60) is red, but (120, 90, 0) is not, and neither is pure yellow.
inline bool Dominant(const uint8_t* p, int channel) {
    int c = p[channel];
    return c > 80 && c > p[(channel + 1) % 3] + 40 && c > p[(channel + 2) % 3] + 40;
}
