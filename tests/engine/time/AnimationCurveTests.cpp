/*
 * Checks a keyframe curve: its values on, between and beyond the keys, the index a key gets when
 * moved, and reading it from JSON. Keys may be given in any order, as the curve sorts them by
 * time.
 */
#include "engine/time/AnimationCurve.h"

#include "engine/scene/LoadContext.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

TEST(AnimationCurve, EvaluatesAtKeysBetweenKeysAndClampsOutside) {
    // Flat tangents make the span a smoothstep; matching slopes make the second one a straight line.
    AnimationCurve curve({{1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 1.0f, 0.0f}});
    // On the smoothstep span t = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. Times before the
    // first or after the last key take that key's value.
    struct Case {
        float t, v;
    } cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f},   {2.0f, 2.0f},  {0.5f, 0.5f}, {0.25f, 0.15625f},
                 {1.5f, 1.5f}, {1.75f, 1.75f}, {-3.0f, 0.0f}, {9.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(curve.Evaluate(c.t), c.v, 1e-5f);
    }
}

TEST(AnimationCurve, KeysAreSortedAndTheLastKeyCanBeMoved) {
    AnimationCurve curve({{1.0f, 5.0f, 0, 0}, {0.0f, 1.0f, 0, 0}});
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve[curve.length() - 1].value, 5.0f);
    Keyframe last = curve[1];
    last.time = 3.0f;
    last.value = 7.0f;
    // MoveKey returns the key's index after sorting, or -1 for an index out of range.
    EXPECT_EQ(curve.MoveKey(1, last), 1);
    EXPECT_EQ(curve.Evaluate(10.0f), 7.0f);
    Keyframe first{5.0f, 2.0f, 0, 0};
    EXPECT_EQ(curve.MoveKey(0, first), 1); // moved past the other key
    EXPECT_EQ(curve[0].time, 3.0f);
    EXPECT_EQ(curve.MoveKey(5, first), -1);
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

TEST(AnimationCurve, ReadsItsContentFormAndRejectsMalformedOnes) {
    TestSupport::HeadlessWorld w;
    LoadContext ctx(w.world, "curve.json");
    AnimationCurve curve;
    ReadField(nlohmann::json::parse(R"({"curve": [[0, 0, 0, 0], [1, 2, 0, 0]]})"), curve, ctx);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[1].value, 2.0f);

    // In turn: no enclosing object, the wrong member name, a number instead of a list, a key with
    // three numbers, and a key holding a string.
    const char* bad[] = {R"([[0, 0, 0, 0]])", R"({"keys": []})", R"({"curve": 3})",
                         R"({"curve": [[0, 1, 2]]})", R"({"curve": [[0, 1, 2, "x"]]})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        AnimationCurve c;
        EXPECT_ANY_THROW(ReadField(nlohmann::json::parse(text), c, ctx));
    }
}

} // namespace
