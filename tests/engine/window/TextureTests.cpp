/*
 * Checks the way of a picture from a render texture through Texture2D into a PNG, and the way a
 * camera fills such a texture. The reading tests use no window: they fill a texture with numbers
 * that encode the position, make it active and see where the pixels land. The camera tests first
 * render headless, which must fail with a logged reason, and then in a window, where the scene and
 * the overlay must end up in different pictures.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/window/PngFile.h"
#include "tests/engine/window/WindowRig.h"
#include "tests/support/CapturedLog.h"

namespace {

// A render texture whose pixel (x, y) is (10x, 10y, 7).
std::shared_ptr<Engine::RenderTexture> Numbered(int width, int height) {
    auto rt = std::make_shared<Engine::RenderTexture>(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are stored row by row with 3 bytes each: in a texture 4 wide, (1, 1) starts
            // at (1 * 4 + 1) * 3 = 15. The values fit a byte while x and y are at most 25.
            uint8_t* p = &rt->pixels()[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(10 * x);
            p[1] = static_cast<uint8_t>(10 * y);
            p[2] = 7;
        }
    }
    return rt;
}

std::array<int, 3> Bytes(const Engine::Texture2D& t, int x, int y) {
    Engine::Color c = t.GetPixel(x, y);
    // Rounds instead of truncating, since a byte that went through a float may come back just
    // below its whole number.
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

class TextureRead : public ::testing::Test {
protected:
    // The active texture is global and set by a bare pointer to a test's own texture, so it is
    // cleared on both sides of every test.
    void SetUp() override { Engine::RenderTexture::ResetForTests(); }
    void TearDown() override { Engine::RenderTexture::ResetForTests(); }
    TestSupport::CapturedLog log;
};

TEST_F(TextureRead, ReadPixelsCopiesTheActiveTexturesRectToTheGivenPlace) {
    auto rt = Numbered(4, 3);
    Engine::RenderTexture::SetActive(rt.get());
    Engine::Texture2D t(4, 3);
    t.ReadPixels(Engine::Rect(1, 1, 2, 2), 1, 0);
    // The source rect starts at (1, 1) and lands at (1, 0), so source (1, 1) goes to (1, 0) and
    // source (2, 2) to (2, 1).
    EXPECT_EQ(Bytes(t, 1, 0), (std::array<int, 3>{10, 10, 7}));
    EXPECT_EQ(Bytes(t, 2, 1), (std::array<int, 3>{20, 20, 7}));
    EXPECT_EQ(Bytes(t, 0, 0), (std::array<int, 3>{0, 0, 0})) << "a pixel left of the place was written";
    EXPECT_EQ(Bytes(t, 3, 2), (std::array<int, 3>{0, 0, 0})) << "a pixel above the place was written";
    // Reaching past both pictures copies only what lies inside them.
    t.ReadPixels(Engine::Rect(3, 2, 5, 5), 0, 2);
    // Of the source rect only (3, 2) lies inside the 4 x 3 texture. Its neighbour would come from
    // x = 4, so (1, 2) stays black.
    EXPECT_EQ(Bytes(t, 0, 2), (std::array<int, 3>{30, 20, 7}));
    EXPECT_EQ(Bytes(t, 1, 2), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(TextureRead, WithoutAnActiveRenderTextureNothingIsReadAndItIsSaid) {
    Engine::Texture2D t(2, 2);
    t.ReadPixels(Engine::Rect(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(Bytes(t, 1, 1), (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(log.sink->Contains("no render texture is active"));
}

TEST_F(TextureRead, EncodeToPngWritesAnRgbPictureTopRowFirst) {
    auto rt = Numbered(5, 3);
    Engine::RenderTexture::SetActive(rt.get());
    Engine::Texture2D t(5, 3);
    t.ReadPixels(Engine::Rect(0, 0, 5, 3), 0, 0);
    std::vector<uint8_t> png = t.EncodeToPNG();
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bonehold-encode-" + std::to_string(::getpid()) + ".png");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is read.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    auto read = Engine::PngFile::Read(file.string());
    // Removed before the checks, so a failed assertion leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->width, 5);
    ASSERT_EQ(read->height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const uint8_t* p = read->At(x, y);
            EXPECT_EQ(p[0], 10 * x);
            // PNG row 0 is the texture's top row, y = 2, so its green is 20.
            EXPECT_EQ(p[1], 10 * (2 - y)) << "row " << y;
            EXPECT_EQ(p[2], 7);
        }
    }
}

TEST(CameraRender, HeadlessACameraDrawsNothingIntoItsTextureAndSaysWhy) {
    TestSupport::HeadlessWorld w{1.0f / 60.0f};
    TestSupport::CapturedLog log;
    Engine::RegisterCameraComponents(w.registry());
    auto* camera = w.world.CreateGameObject("Eye")->AddComponent<Engine::Camera>();
    // Both a target and a window are missing here, and the target is the one reported. With a
    // target set, the window becomes the reason.
    EXPECT_FALSE(camera->Render());
    EXPECT_TRUE(log.sink->Contains("it has no target texture"));
    camera->targetTexture = std::make_shared<Engine::RenderTexture>(16, 8, 24);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_EQ(camera->pixelWidth(), 16);
    EXPECT_FALSE(camera->Render());
    EXPECT_TRUE(log.sink->Contains("there is no screen without a window"));
    EXPECT_EQ(camera->targetTexture->At(8, 4)[2], 0);
}

TEST_F(WindowRig, ACameraDrawsTheSceneIntoItsTextureAtTheTexturesAspectWithoutTheOverlay) {
    OpenWindow();
    Engine::Camera* camera = MakeCamera({0, 8, -10}, {0, 0, 0});
    MakeShape("Cube", Engine::PrimitiveType::Cube, {-2, 0.5f, 0}, Engine::Color(1, 0, 0));
    MakeShape("Sphere", Engine::PrimitiveType::Sphere, {2, 0.5f, 0}, Engine::Color(0, 0, 1));
    Engine::GameObject* overlay = MakeOverlay();
    MakeRect(overlay, "Cover", {0, 0}, {1080, 1920})->gameObject().AddComponent<Engine::Image>()->SetColor(
        Engine::Color(1, 1, 0));
    Frame();

    auto target = std::make_shared<Engine::RenderTexture>(1920, 1080, 24);
    camera->targetTexture = target;
    ASSERT_TRUE(camera->Render());
    // Valid only while the target is set, because the point is then in the target's pixels. Both
    // sides count y from the bottom, so no row is flipped.
    auto pixel = [&](Engine::Vector3 world) {
        Engine::Vector3 s = camera->WorldToScreenPoint(world);
        return target->At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(Dominant(pixel({-2, 0.5f, 0}), 0)) << "the cube is not red";
    EXPECT_TRUE(Dominant(pixel({2, 0.5f, 0}), 2)) << "the sphere is not blue";
    const uint8_t* sky = target->At(960, 1070);
    // Row 1070 is near the top. Had the yellow cover been drawn into the target, blue would be
    // about 0 here.
    EXPECT_NEAR(sky[2], camera->backgroundColor.b * 255, 2);
    camera->targetTexture.reset();

    // The window's own picture is the overlay's.
    Frame();
    Engine::RgbImage picture = Picture();
    const uint8_t* shown = At(picture, *window, {540, 960});
    EXPECT_GT(shown[0], 230);
    EXPECT_GT(shown[1], 230);
    EXPECT_LT(shown[2], 30);
}

}  // namespace
