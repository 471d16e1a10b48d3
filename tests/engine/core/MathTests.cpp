/*
 * Pins down the conventions that other code relies on in the maths types: the direction of
 * rotations, the order of Euler angles, rounding, inclusive bounds and the accepted colour
 * formats. Each test is independent and compares against values worked out by hand, with a
 * tolerance where rounding error builds up.
 */
#include <gtest/gtest.h>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, TurnsWithTheLeftHandedYUpConventions) {
    // A quarter turn about Y takes forward to right; about X takes forward to down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::Euler(0, 180, 0) * Vector3::forward(), Vector3::back());
}

TEST(Quaternion, EulerAnglesRoundTripInZxyOrder) {
    // Angles come back between 0 and 360, so 350 must not return as -10. The cases keep x away
    // from 90 degrees, where y and z can no longer be told apart.
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {350, 120, 5}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << e);
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        // The tolerance is wider here because the values are degrees that have been through
        // trigonometry both ways.
        ExpectNear(back, e, 1e-2f);
    }
}

TEST(Quaternion, LookRotationFacesTheDirection) {
    Vector3 dir = Vector3(1, 0, 1).normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::forward(), dir);
    EXPECT_NEAR(Quaternion::LookRotation(Vector3::left()).eulerAngles().y, 270.0f, 1e-3f);
    ExpectNear(Quaternion::Inverse(Quaternion::Euler(0, 30, 0)) * (Quaternion::Euler(0, 30, 0) * dir), dir);
}

TEST(Mathf, AngleHelpersMatchTheEngineDefinitions) {
    // The short way from 350 to 10 crosses zero, giving +20 rather than -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Negative input wraps upwards; a plain fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A full step would reach 12, so the result stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Matrix4x4, InverseUndoesATransform) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 40, 70), {2, 2, 2});
    Vector3 p(0.5f, -1, 4);
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(Bounds, EncapsulatesAndTestsPoints) {
    // The second argument is the full size, so the box runs from -1 to 1 and a point on its face
    // counts as inside.
    Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.1f, 0, 0}));
    // The minimum x stays at -1 and the maximum grows to 3, which moves the centre to 1.
    b.Encapsulate(Vector3(3, 0, 0));
    ExpectNear(b.max(), {3, 1, 1});
    ExpectNear(b.center, {1, 0, 0});
}

TEST(Color, ReadsAndWritesHtmlColours) {
    Color c;
    ASSERT_TRUE(Color::TryParseHtml("#FF8000", c));
    EXPECT_EQ(c.ToHtmlRGB(), "FF8000");
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // The leading # is optional, and eight digits carry alpha last; with six digits alpha becomes
    // 1.
    ASSERT_TRUE(Color::TryParseHtml("00FF0080", c));
    EXPECT_EQ(c.ToHtmlRGBA(), "00FF0080");
    EXPECT_FALSE(Color::TryParseHtml("#GG0000", c));
    EXPECT_FALSE(Color::TryParseHtml("#12345", c));
}

}  // namespace
