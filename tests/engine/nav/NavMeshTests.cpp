/*
 * Tests how the navigation mesh is built from ground and obstacles, rebuilt in part, loaded from a
 * scene and queried for nearest points. Each test lays out components, calls Scan and then reads
 * the result through NearestPoint, the rebuilt tile count or the log. Layout changes show in
 * queries only after another Scan or UpdateGraphs.
 */
#include <cmath>

#include "tests/engine/nav/NavFixture.h"

using Engine::Vector3;

namespace {

class NavMeshTests : public NavFixture {};

TEST_F(NavMeshTests, NearestPointSnapsOntoTheMeshWithinTheDistance) {
    AddGround({20, 0, 20});
    auto* box = AddObstacle({5, 1, 5}, {2, 2, 2});
    nav.Scan();
    ASSERT_TRUE(nav.hasMesh());

    // The ground spans -10 to 10 and the walkable edge lies near 9.5, so from x 13 the mesh is
    // about 3.5 away: within 5 but not within 2. An infinite distance is allowed, a negative one
    // finds nothing.
    struct Case {
        Vector3 from;
        float maxDistance;
        bool found;
    } cases[] = {
        {{1, 0, 1}, 1, true},   // on the mesh
        {{1, 3, 1}, 2, false},  // above it, too high
        {{13, 0, 0}, 5, true},  // past the edge
        {{13, 0, 0}, 2, false}, // past the edge, too far
        {{5, 0, 5}, 5, true},   // inside an obstacle
        {{1, 0, 1}, -1, false}, // negative distance
        {{1e7f, 0, 0}, INFINITY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " within " << c.maxDistance);
        auto p = nav.NearestPoint(c.from, c.maxDistance);
        // Stops at a mismatch; past this point an empty result can only be an expected one, which
        // the next line skips.
        ASSERT_EQ(p.has_value(), c.found);
        if (!p) continue;
        EXPECT_LE(Vector3::Distance(*p, c.from), c.maxDistance);
        EXPECT_NEAR(p->y, 0.0f, 0.2f);
        EXPECT_LE(std::fabs(p->x), 10.0f - 0.25f); // eroded by the agent radius
        // The box covers 4 to 6 on x and z, so with the margin no point may lie between 3.75 and
        // 6.25 on both axes.
        EXPECT_FALSE(Over(*box, *p, 0.25f));
    }
    // On the mesh the point is the position itself; past the edge it is the edge.
    EXPECT_LT(Flat(*nav.NearestPoint({1, 0, 1}, 1), {1, 0, 1}), 0.01f);
    EXPECT_NEAR(nav.NearestPoint({13, 0, 0}, 5)->x, 9.5f, 0.3f);
}

TEST_F(NavMeshTests, NoMeshBeforeScanOrWithoutGround) {
    EXPECT_FALSE(nav.NearestPoint({}, 10).has_value());
    // A scan with nothing to walk on leaves no mesh and says so in the log.
    nav.Scan();
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_TRUE(w.log->Contains("no walkable ground"));
}

TEST_F(NavMeshTests, ObstaclesCarveOnlyWhileEnabled) {
    AddGround({20, 0, 20});
    auto* box = AddObstacle({0, 1, 0}, {4, 2, 4});
    // Disabled before the scan, the obstacle leaves its own centre walkable; once enabled, it
    // carves from the next scan on.
    box->SetEnabled(false);
    nav.Scan();
    EXPECT_LT(Flat(*nav.NearestPoint({0, 0, 0}, 1), {0, 0, 0}), 0.01f);
    box->SetEnabled(true);
    nav.Scan();
    auto p = nav.NearestPoint({0, 0, 0}, 10);
    ASSERT_TRUE(p);
    EXPECT_FALSE(Over(*box, *p, 0.25f));
}

TEST_F(NavMeshTests, UpdateGraphsRebuildsOnlyTheTilesItTouches) {
    AddGround({64, 0, 64}); // 4 x 4 tiles of 16 m
    nav.Scan();
    EXPECT_EQ(nav.tilesRebuilt(), 16);
    // The corner tile spans -32 to -16 and the box only -25 to -23, far enough from the borders
    // that no neighbouring tile needs a rebuild.
    auto* box = AddObstacle({-24, 1, -24}, {2, 2, 2}); // in the middle of a corner tile
    nav.UpdateGraphs(box->worldBounds());
    EXPECT_EQ(nav.tilesRebuilt(), 1);
    EXPECT_FALSE(Over(*box, *nav.NearestPoint({-24, 0, -24}, 10), 0.25f));
    // These bounds miss the mesh entirely. The count going from 16 to 1 to 0 shows that it
    // describes the latest build and is not a running total.
    nav.UpdateGraphs(Engine::Bounds({500, 0, 500}, {1, 1, 1}));
    EXPECT_EQ(nav.tilesRebuilt(), 0);
}

TEST_F(NavMeshTests, RotatedAndRaisedGroundIsWalkableOnTop) {
    auto* g = AddGround({10, 1, 10}, {0, 2, 0});
    // Turned by 45 degrees, the square's edge runs where |x| + |z| is about 7.07. The point (4.8,
    // 4.8) sums to 9.6 and so lies about 1.8 outside, though it was inside before the turn.
    g->transform().SetEulerAngles({0, 45, 0});
    nav.Scan();
    auto p = nav.NearestPoint({0, 5, 0}, 5);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->y, 2.5f, 0.2f);
    // A corner of the unrotated square lies outside the turned one.
    EXPECT_GT(Flat(*nav.NearestPoint({4.8f, 2.5f, 4.8f}, 10), {4.8f, 2.5f, 4.8f}), 1.0f);
}

TEST_F(NavMeshTests, ComponentsLoadFromSceneFiles) {
    // The type names in the scene text are looked up in the registry, so registration has to come
    // before the load.
    Engine::RegisterNavComponents(w.registry());
    w.Load(R"({"objects":[
        {"id":"g","components":[{"type":"NavGround","fields":{"size":[30,0,30]}}]},
        {"id":"o","transform":{"position":[3,1,0]},"components":[{"type":"NavObstacle","fields":{"size":[2,2,2]}}]},
        {"id":"a","transform":{"position":[-5,0,0]},"components":[
            {"type":"PathAgent","fields":{"maxSpeed":3,"radius":0.3,"endReachedDistance":-1}},
            {"type":"LocalAvoidance"}]},
        {"id":"s","components":[{"type":"StraightPathAgent","fields":{"maxSpeed":2}}]}]})");
    auto* agent = w.world.FindObjectOfType<Engine::PathAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->maxSpeed, 3.0f);
    EXPECT_EQ(agent->radius, 0.3f);
    // The negative value must arrive as written, without being clamped on load.
    EXPECT_EQ(agent->endReachedDistance, -1.0f);
    EXPECT_EQ(w.world.FindObjectOfType<Engine::StraightPathAgent>()->maxSpeed, 2.0f);
    EXPECT_EQ(w.world.FindObjectOfType<Engine::NavObstacle>()->size, Vector3(2, 2, 2));
    nav.Scan();
    EXPECT_FALSE(
        Over(*w.world.FindObjectOfType<Engine::NavObstacle>(), *nav.NearestPoint({3, 0, 0}, 5), 0.25f));
}

} // namespace

namespace {

TEST_F(NavMeshTests, BadInputIsRefusedWithAnError) {
    // A ground this large is refused as a whole and leaves no mesh; shrinking the same component
    // lets the next scan succeed.
    auto* huge = AddGround({1e9f, 0, 1e9f});
    nav.Scan();
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_TRUE(w.log->Contains("too large"));

    huge->size = {20, 0, 20};
    // One obstacle with a NaN size is reported, but it does not keep the rest of the mesh from
    // being built.
    AddObstacle({0, 1, 0}, {NAN, 1, 1});
    nav.Scan();
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_TRUE(w.log->Contains("not finite"));
    nav.UpdateGraphs(Engine::Bounds({NAN, 0, 0}, {1, 1, 1}));
    EXPECT_TRUE(w.log->Contains("finite bounds"));
    // Huge but finite bounds are accepted and limited to the mesh: 20 m of ground needs two 16 m
    // tiles each way, so 4 are rebuilt.
    nav.UpdateGraphs(Engine::Bounds({0, 0, 0}, {1e30f, 1e30f, 1e30f}));
    EXPECT_EQ(nav.tilesRebuilt(), 4);
    EXPECT_FALSE(nav.NearestPoint({NAN, 0, 0}, 10).has_value());

    auto* a = AddAgent({0, 0, 0});
    // A NaN destination gives no path, and the agent must stay where it is on the following steps
    // instead of taking on a NaN position.
    a->SetDestination({NAN, 0, 0});
    EXPECT_FALSE(a->hasPath());
    w.Step(3);
    EXPECT_LT(Flat(a->transform().position(), {0, 0, 0}), 0.01f);
}

} // namespace
