/*
 * Checks the screenshot tool with and without a window. SetUp puts a camera, a red cube and the
 * tool into the world but opens no window, so each test decides whether there is a screen. With
 * one, the test reads the written PNG back and compares it with what the camera should see.
 * Without one, the tool must write no file and log why.
 */
#include <filesystem>

#include "engine/render/RenderTexture.h"
#include "engine/time/Time.h"
#include "engine/window/PngFile.h"
#include "game/devtools/SimpleScreenshot.h"
#include "tests/engine/window/WindowRig.h"
#include "tests/support/CapturedLog.h"

namespace {

class SimpleScreenshotRun : public WindowRig {
protected:
    void SetUp() override {
        WindowRig::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Engine::Time::SetDeviceClockUnix(1767000000);
        camera = MakeCamera({0, 8, -10}, {0, 0, 0});
        MakeShape("Cube", Engine::PrimitiveType::Cube, {-2, 0.5f, 0}, Engine::Color(1, 0, 0));
        tool = w.world.CreateGameObject("Tools")->AddComponent<SimpleScreenshot>();
    }

    std::vector<std::filesystem::path> Shots() {
        std::vector<std::filesystem::path> out;
        std::filesystem::path dir = scratch / "data" / "Screenshots";
        // directory_iterator throws on a missing folder, and a run that wrote nothing may have
        // none.
        if (!std::filesystem::exists(dir)) return out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
        return out;
    }

    Engine::Camera* camera = nullptr;
    SimpleScreenshot* tool = nullptr;
};

TEST_F(SimpleScreenshotRun, CapturesTheMainCameraAt1920By1080UnderScreenshotsInTheDataFolder) {
    OpenWindow();
    Frame();
    TestSupport::CapturedLog log;
    std::string path = tool->CaptureScreenshot();
    // rfind from position 0 can match only at the start, so this tests the prefix. The path is
    // relative to the data folder.
    ASSERT_EQ(path.rfind("Screenshots/SS_", 0), 0u) << path;
    EXPECT_TRUE(log.sink->Contains("Screenshot saved to " + path));
    EXPECT_EQ(camera->targetTexture, nullptr) << "the camera's target was not restored";
    EXPECT_EQ(Engine::RenderTexture::active(), nullptr) << "the active target was not restored";

    auto shot = Engine::PngFile::Read((scratch / "data" / path).string());
    ASSERT_TRUE(shot) << shot.error();
    ASSERT_EQ(shot->width, 1920);
    ASSERT_EQ(shot->height, 1080);
    // Where the camera sees the cube in a 1920 x 1080 picture (the PNG's rows run top down).
    camera->targetTexture = std::make_shared<Engine::RenderTexture>(1920, 1080, 24);
    Engine::Vector3 cube = camera->WorldToScreenPoint({-2, 0.5f, 0});
    camera->targetTexture.reset();
    // The camera was given a target of the shot's size so that the point is in the shot's pixels,
    // not the window's. Its y counts from the bottom, so y = 0 is PNG row 1079.
    EXPECT_TRUE(Dominant(shot->At(static_cast<int>(cube.x), 1079 - static_cast<int>(cube.y)), 0));
    Engine::Color sky = camera->backgroundColor;
    // Row 5 is near the top, where only sky is seen.
    EXPECT_NEAR(shot->At(960, 5)[2], sky.b * 255, 2);
}

TEST_F(SimpleScreenshotRun, HeadlessNothingIsWritten) {
    TestSupport::CapturedLog log;
    EXPECT_EQ(tool->CaptureScreenshot(), "");
    EXPECT_TRUE(Shots().empty());
    EXPECT_TRUE(log.sink->Contains("there is no screen without a window"));
    EXPECT_EQ(camera->targetTexture, nullptr);
}

}  // namespace
