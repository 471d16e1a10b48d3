/*
 * Checks how the 1080 x 1920 reference screen is scaled and centred in windows of other shapes,
 * and how points map between the two. The table covers the fit and its edges; the last test covers
 * clamping and the way back.
 */
#include <gtest/gtest.h>

#include "engine/window/ScreenFit.h"

namespace {

struct FitCase {
    const char* name;
    int windowWidth, windowHeight;
    int x, y, width, height;
};

class ScreenFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTable, TheReferenceScreenFitsCentredWithBars) {
    const FitCase& c = GetParam();
    auto fit = Engine::ScreenFit::For(c.windowWidth, c.windowHeight, 1080, 1920);
    EXPECT_EQ(fit.x, c.x);
    EXPECT_EQ(fit.y, c.y);
    EXPECT_EQ(fit.width, c.width);
    EXPECT_EQ(fit.height, c.height);
    // The picture's corners are the reference screen's.
    auto lowLeft = fit.ToReference(static_cast<float>(c.x), static_cast<float>(c.windowHeight - c.y));
    // Window y runs down and reference y runs up, so the low left corner is at windowHeight - y:
    // for Tall 1200 - 120 = 1080.
    ASSERT_TRUE(lowLeft);
    EXPECT_FLOAT_EQ(lowLeft->x, 0.0f);
    EXPECT_FLOAT_EQ(lowLeft->y, 0.0f);
    EXPECT_FALSE(fit.ToReference(static_cast<float>(c.x) - 1.0f, static_cast<float>(c.windowHeight) / 2));
    // The right edge is exclusive: for Square the picture covers columns 175 to 624, and 625 is
    // already bar.
    EXPECT_FALSE(fit.ToReference(static_cast<float>(c.x + c.width), static_cast<float>(c.windowHeight) / 2));
}

// The smaller scale wins. Landscape: 1080 / 1920 = 0.5625, 1080 * 0.5625 = 607.5, rounded to 608,
// and the bar is (1920 - 608) / 2 = 656.
const FitCase kFits[] = {
    {"Portrait", 540, 960, 0, 0, 540, 960},
    {"Square", 800, 800, 175, 0, 450, 800},
    {"Landscape", 1920, 1080, 656, 0, 608, 1080},
    {"Tall", 540, 1200, 0, 120, 540, 960},
};
INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitTable, ::testing::ValuesIn(kFits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenFit, AFingerDraggedIntoABarStaysOnTheScreensEdge) {
    auto fit = Engine::ScreenFit::For(800, 800, 1080, 1920);
    Engine::Vector2 p = fit.ToReferenceClamped(10, 0);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 1920.0f);
    // The scale is 800 / 1920, so x is 175 + 225 = 400.
    Engine::Vector2 back = fit.ToWindow({540, 960});
    EXPECT_FLOAT_EQ(back.x, 400.0f);
    EXPECT_FLOAT_EQ(back.y, 400.0f);
}

}  // namespace
