/*
 * Compares Easing::Evaluate with values worked out from the closed formulas. One table covers the
 * start, middle and end of the eases, a second pins some of them at the quarter points, and a last
 * test checks how the overshoot argument changes the back ease. The tables call Evaluate without
 * that argument, so they also fix its default.
 */
#include "engine/time/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Engine::Ease;
using Engine::Easing;

struct EaseCase {
    Ease ease;
    float half; // value at t = 0.5, from the closed form
};

class EaseAtKnownPoints : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseAtKnownPoints, StartsAtZeroEndsAtOneAndPassesTheHalfPoint) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-4f);
}

// Overshoot s in the in-back formula t * t * ((s + 1) * t - s). At t = 0.5 this is about -0.088,
// so the curve first dips below zero.
const float kS = 1.70158f;
// The sine of 45 degrees, which is out-sine at the middle; in-sine is one minus it.
const float kSqrtHalf = std::sqrt(0.5f);

// An out ease mirrors its in ease, out(t) = 1 - in(1 - t), so each pair adds up to 1 at the
// middle: 0.125 and 0.875 for cubic, -0.015625 and 1.015625 for elastic. In-expo is 2 to the power
// of 10 * 0.5 - 10, which is 0.03125.
INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseAtKnownPoints,
    testing::Values(
        EaseCase{Ease::Unset, 0.75f}, EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 1.0f - kSqrtHalf},
        EaseCase{Ease::OutSine, kSqrtHalf}, EaseCase{Ease::InOutSine, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
        EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
        EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f}, EaseCase{Ease::InQuart, 0.0625f},
        EaseCase{Ease::OutQuart, 0.9375f}, EaseCase{Ease::InOutQuart, 0.5f},
        EaseCase{Ease::InQuint, 0.03125f}, EaseCase{Ease::OutQuint, 0.96875f},
        EaseCase{Ease::InOutQuint, 0.5f}, EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
        EaseCase{Ease::InOutExpo, 0.5f}, EaseCase{Ease::InCirc, 1.0f - std::sqrt(0.75f)},
        EaseCase{Ease::OutCirc, std::sqrt(0.75f)}, EaseCase{Ease::InOutCirc, 0.5f},
        EaseCase{Ease::InElastic, -0.015625f}, EaseCase{Ease::OutElastic, 1.015625f},
        EaseCase{Ease::InOutElastic, 0.5f}, EaseCase{Ease::InBack, 0.25f * (0.5f * (kS + 1.0f) - kS)},
        EaseCase{Ease::OutBack, 1.0f + 0.25f * (kS - 0.5f * (kS + 1.0f))}, EaseCase{Ease::InOutBack, 0.5f},
        EaseCase{Ease::InBounce, 0.234375f}, EaseCase{Ease::OutBounce, 0.765625f},
        EaseCase{Ease::InOutBounce, 0.5f}),
    [](const testing::TestParamInfo<EaseCase>& info) { return std::string(Easing::Name(info.param.ease)); });

struct QuarterCase {
    Ease ease;
    float quarter;      // value at t = 0.25, from the closed form
    float threeQuarter; // value at t = 0.75
};

// Every in-out ease passes through 0.5 at the middle whatever its constants, so the eases the game
// uses are pinned at the quarters too.
class EaseAtTheQuarters : public testing::TestWithParam<QuarterCase> {};

TEST_P(EaseAtTheQuarters, MatchesTheClosedForm) {
    const QuarterCase& c = GetParam();
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.75f), c.threeQuarter, 1e-5f);
}

// Cubic factor of the back ease written out as kS3 * t^3 - kS * t^2. The cubes and squares in the
// table are 0.015625 and 0.0625 for t = 0.25, and 0.421875 and 0.5625 for t = 0.75. Out-back uses
// the mirrored time, so its quarter entry holds the powers of 0.75.
const float kS3 = kS + 1.0f;
const float kPi = 3.14159265f;

INSTANTIATE_TEST_SUITE_P(GameEases, EaseAtTheQuarters,
                         testing::Values(
                             // Unset is out-quad, the tweens' default.
                             QuarterCase{Ease::Unset, 1.0f - 0.75f * 0.75f, 1.0f - 0.25f * 0.25f},
                             QuarterCase{Ease::OutQuad, 1.0f - 0.75f * 0.75f, 1.0f - 0.25f * 0.25f},
                             QuarterCase{Ease::Linear, 0.25f, 0.75f},
                             QuarterCase{Ease::InOutSine, (1.0f - std::cos(kPi * 0.25f)) / 2.0f,
                                         (1.0f - std::cos(kPi * 0.75f)) / 2.0f},
                             QuarterCase{Ease::InBack, kS3 * 0.015625f - kS * 0.0625f,
                                         kS3 * 0.421875f - kS * 0.5625f},
                             QuarterCase{Ease::OutBack, 1.0f - kS3 * 0.421875f + kS * 0.5625f,
                                         1.0f - kS3 * 0.015625f + kS * 0.0625f},
                             QuarterCase{Ease::InOutQuad, 2.0f * 0.0625f, 1.0f - 2.0f * 0.0625f}),
                         [](const testing::TestParamInfo<QuarterCase>& info) {
                             // Becomes part of the test name, so every ease listed needs a
                             // distinct name made of letters, digits or underscores.
                             return std::string(Easing::Name(info.param.ease));
                         });

TEST(Easing, BackOvershootsByTheGivenAmount) {
    // Out-back peaks above 1; a larger overshoot peaks higher.
    float peakDefault = 0.0f;
    float peakLarge = 0.0f;
    // Samples 101 points and keeps the highest. The true peak may lie between two samples, so the
    // checks use a loose bound and a comparison, not an exact height.
    for (int i = 0; i <= 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        peakDefault = std::fmax(peakDefault, Easing::Evaluate(Ease::OutBack, t));
        // The third argument replaces the default overshoot.
        peakLarge = std::fmax(peakLarge, Easing::Evaluate(Ease::OutBack, t, 3.0f));
    }
    EXPECT_GT(peakDefault, 1.05f);
    EXPECT_GT(peakLarge, peakDefault);
}

} // namespace
