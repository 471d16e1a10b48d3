/*
 * Casts rays and spheres at a few placed shapes and checks which colliders are reported, in what
 * order and at what distance. The single casts return whether they hit and fill the passed
 * RaycastHit with the nearest one; the All variants return a list sorted by distance. For a swept
 * sphere the distance is how far its centre travels, not how far away the touched point is.
 */
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

using CastTest = PhysicsFixture;

TEST_F(CastTest, SphereCastHitsTheNearestOfTwo) {
    // The far one made first: the nearest must win by distance, not by order.
    Box("far", {0, 0, 10}, {1, 1, 1}, 12);
    Sphere("near", {0.8f, 0, 5}, 0.5f, 12);
    RaycastHit hit;
    // The centres are 0.5 + 0.5 = 1 apart at first touch. With 0.8 of that across, 0.6 is left
    // along z, so the hit comes at 5 - 0.6 = 4.4.
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::forward(), hit, 100, 6656));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    // The swept sphere first touches the sphere off-axis: its centre is then 1.0 from (0.8, 0, 5).
    EXPECT_NEAR(hit.distance, 5 - 0.6f, 1e-2);
    auto all = Physics::SphereCastAll(Vector3::zero(), 0.5f, Vector3::forward(), 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->gameObject().name, "far");
    // The box's face is at z = 9.5 and the centre stops one radius before it.
    EXPECT_NEAR(all[1].distance, 9.0f, 1e-2);
    EXPECT_NEAR(all[1].normal.z, -1.0f, 1e-3);
    // A thin ray passes beside the near sphere.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    // The near sphere covers x from 0.3 to 1.3, so a ray at x = 0 misses it.
    EXPECT_EQ(hit.collider->gameObject().name, "far");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    EXPECT_EQ(hit.point, Vector3(0, 0, 9.5f));
}

TEST_F(CastTest, RespectsMaskDistanceAndDirection) {
    Box("wall", {0, 0, 10}, {4, 4, 1}, 9);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, LayerMask::GetMask({12})));
    // A miss leaves no collider in the hit.
    EXPECT_EQ(hit.collider, nullptr);
    // The face is at 9.5, beyond the allowed 9.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 9.0f));
    // The direction's length does not count: with three times the unit vector, both the limit and
    // the distance are still in world units.
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward() * 3, hit, 9.6f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::back(), hit));
    // A zero direction is a miss, not an error.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), hit));
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::right(), hit, 100));
}

TEST_F(CastTest, RaycastAllListsEveryHitNearestFirstTriggersIncluded) {
    Box("c", {0, 0, 30}, {1, 1, 1});
    // Made after the farthest box, so the order of making differs from the order of distance the
    // list must have.
    Box("a", {0, 0, 10}, {1, 1, 1})->isTrigger = true;
    Box("b", {0, 0, 20}, {1, 1, 1});
    auto hits = Physics::RaycastAll({0, 0, 0}, Vector3::forward(), 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "a");
    EXPECT_EQ(hits[1].collider->gameObject().name, "b");
    EXPECT_EQ(hits[2].collider->gameObject().name, "c");
}

} // namespace
