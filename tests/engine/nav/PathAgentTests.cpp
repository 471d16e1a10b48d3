/*
 * Walks agents over a scanned mesh step by step and checks the route they take, where they come to
 * rest and what hasPath and reachedEndOfPath report on the way. Ground and obstacles go into the
 * fixture's world, Scan turns them into the mesh, SetDestination gives an agent its path, and
 * w.Step or StepUntil plays the walk out. A destination may also be set before the first scan.
 * Obstacles that come or go later take effect through another Scan or through UpdateGraphs.
 */
#include <algorithm>
#include <cmath>

#include "tests/engine/nav/NavFixture.h"

using Engine::Vector3;

namespace {

class PathAgentTests : public NavFixture {};

TEST_F(PathAgentTests, WalksAroundAWall) {
    AddGround({30, 0, 30});
    // The wall is 16 long in z and centred on the route, so it spans z = -8 to 8 and shuts the
    // straight way along z = 0.
    auto* wall = AddObstacle({0, 1, 0}, {1, 2, 16});
    nav.Scan();
    auto* a = AddAgent({-5, 0, 0});
    a->SetDestination({5, 0, 0});
    ASSERT_TRUE(a->hasPath());
    EXPECT_FALSE(a->reachedEndOfPath());
    bool crossed = false;
    float farthestZ = 0;
    bool reached = StepUntil([&] {
        Vector3 p = a->transform().position();
        // Collected over every step, because the resting place alone could not show that the agent
        // cut through the wall.
        crossed = crossed || Over(*wall, p, 0.3f);
        farthestZ = std::max(farthestZ, std::fabs(p.z));
        return a->reachedEndOfPath();
    });
    EXPECT_TRUE(reached);
    EXPECT_FALSE(crossed);
    EXPECT_GT(farthestZ, 8.0f); // round an end of the wall
    EXPECT_LE(Flat(a->transform().position(), {5, 0, 0}), a->endReachedDistance);
}

TEST_F(PathAgentTests, ReachedFlagFollowsTheStopDistance) {
    AddGround({30, 0, 30});
    nav.Scan();
    // A stop distance of 1 leaves the agent just inside that distance, 0 brings it onto the point.
    // A negative one also brings it onto the point, but the flag stays false, since no distance is
    // below zero.
    struct Case {
        float stopDistance;
        bool reached;
        float minDist, maxDist; // where the agent comes to rest
    } cases[] = {{1.0f, true, 0.9f, 1.0f}, {0.0f, true, 0.0f, 1e-4f}, {-0.5f, false, 0.0f, 1e-3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stop distance " << c.stopDistance);
        auto* a = AddAgent({-5, 0, 2});
        a->endReachedDistance = c.stopDistance;
        EXPECT_FALSE(a->reachedEndOfPath()); // no path
        a->SetDestination({5, 0, 2});
        // A fixed number of steps, because the negative case never raises the flag that StepUntil
        // could wait for.
        w.Step(300);
        float d = Flat(a->transform().position(), {5, 0, 2});
        EXPECT_EQ(a->reachedEndOfPath(), c.reached);
        // Arriving does not drop the path; it stays until it is cleared.
        EXPECT_TRUE(a->hasPath());
        EXPECT_GE(d, c.minDist);
        EXPECT_LE(d, c.maxDist);
        EXPECT_LT(a->velocity().magnitude(), 0.05f);
        // A new destination is judged at once, before the agent moved.
        a->SetDestination({5, 0, -5});
        // The new point is about 7 units from where the agent rests, beyond every stop distance in
        // the table, so a flag still true here would be left over from the old destination.
        EXPECT_FALSE(a->reachedEndOfPath());
        a->ClearPath();
        EXPECT_FALSE(a->hasPath());
        EXPECT_FALSE(a->reachedEndOfPath());
        // The next case starts an agent at the same place, so this one has to go first.
        w.world.Destroy(&a->gameObject());
    }
}

TEST_F(PathAgentTests, StopsAndRestartsWithThePath) {
    AddGround({30, 0, 30});
    nav.Scan();
    auto* a = AddAgent({-5, 0, 0}, 2.0f);
    a->SetDestination({5, 0, 0});
    w.Step(30);
    EXPECT_NEAR(a->velocity().magnitude(), 2.0f, 0.1f);
    // A null path counts as no path: the agent stops as it does after a clear.
    a->SetPath(nullptr);
    // A few steps to brake before the place is noted; the comparison after the next 30 steps is
    // exact and allows no drift.
    w.Step(5);
    Vector3 held = a->transform().position();
    w.Step(30);
    EXPECT_EQ(a->transform().position(), held);
    EXPECT_FALSE(a->hasPath());
    a->SetDestination({5, 0, 0}); // the same destination asks again after a clear
    EXPECT_TRUE(StepUntil([&] { return a->reachedEndOfPath(); }));
}

TEST_F(PathAgentTests, TeleportKeepsOrClearsThePath) {
    AddGround({30, 0, 30});
    nav.Scan();
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "clearing" : "keeping");
        auto* a = AddAgent({-5, 0, 0});
        a->SetDestination({5, 0, 0});
        w.Step(10);
        a->Teleport({0, 0, 8}, clear);
        // The new place shows at once, without a step in between.
        EXPECT_EQ(a->transform().position(), Vector3(0, 0, 8));
        EXPECT_EQ(a->hasPath(), !clear);
        w.Step(1);
        EXPECT_LT(Flat(a->transform().position(), {0, 0, 8}), 0.1f); // no leftover speed
        w.Step(240);
        // With the path kept, the agent walks on from (0, 0, 8) to its old destination, about 9.4
        // units away; with it cleared, it stays where it was put.
        Vector3 rest = clear ? Vector3(0, 0, 8) : Vector3(5, 0, 0);
        EXPECT_LE(Flat(a->transform().position(), rest), a->endReachedDistance);
        EXPECT_EQ(a->reachedEndOfPath(), !clear);
        w.world.Destroy(&a->gameObject());
    }
}

TEST_F(PathAgentTests, FollowsItsTransformMovedFromOutside) {
    AddGround({30, 0, 30});
    nav.Scan();
    auto* a = AddAgent({-5, 0, 0});
    a->SetDestination({5, 0, 0});
    w.Step(10);
    // Writes the transform directly instead of calling Teleport. The agent must take over the new
    // place, not jump back to its own earlier one, and still reach its destination from there.
    a->transform().SetPosition({8, 0, 8});
    w.Step(1);
    EXPECT_LT(Flat(a->transform().position(), {8, 0, 8}), 0.1f);
    EXPECT_TRUE(StepUntil([&] { return a->reachedEndOfPath(); }));
}

TEST_F(PathAgentTests, AgentsWithAvoidanceKeepApartWhenCrossing) {
    AddGround({30, 0, 30});
    nav.Scan();
    for (bool avoid : {true, false}) {
        SCOPED_TRACE(avoid ? "avoiding" : "not avoiding");
        auto* a = AddAgent({-6, 0, 0}, 3.0f, true);
        // The 0.05 offset in z keeps the two from meeting exactly head-on, where neither side
        // would be the nearer one to turn to.
        auto* b = AddAgent({6, 0, 0.05f}, 3.0f, true);
        if (!avoid) {
            // Avoidance is taken away in two ways, by destroying the component on one agent and by
            // disabling it on the other; both must leave the agent walking straight on.
            w.world.Destroy(a->GetComponent<Engine::LocalAvoidance>());
            b->GetComponent<Engine::LocalAvoidance>()->SetEnabled(false);
        }
        a->SetDestination({6, 0, 0});
        b->SetDestination({-6, 0, 0});
        float closest = 1e9f;
        bool both = StepUntil([&] {
            // Sampled at each step, as the agents are close only for a moment in the middle of the
            // walk.
            closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
            return a->reachedEndOfPath() && b->reachedEndOfPath();
        });
        EXPECT_TRUE(both);
        if (avoid) {
            EXPECT_GT(closest, 0.8f); // radii 0.5 + 0.5
        } else {
            // They walk through each other. At 3 + 3 units per second they close 0.1 per step of
            // 1/60 s, so some sample falls within 0.05 along x, with at most 0.05 between them in
            // z.
            EXPECT_LT(closest, 0.2f);
        }
        w.world.Destroy(&a->gameObject());
        w.world.Destroy(&b->gameObject());
        // One step lets the destroyed pair leave the world before the next pair is added at the
        // same places.
        w.Step();
    }
}

TEST_F(PathAgentTests, UpdateGraphsOpensTheWayThroughARemovedObstacle) {
    AddGround({30, 0, 30});
    auto* wall = AddObstacle({0, 1, 0}, {1, 2, 30}); // cuts the field in two
    nav.Scan();
    auto* a = AddAgent({-5, 0, 0});
    a->SetDestination({5, 0, 0});
    w.Step(240);
    EXPECT_LT(a->transform().position().x, -0.5f); // at the wall, as near as it gets
    EXPECT_FALSE(Flat(a->transform().position(), {5, 0, 0}) <= a->endReachedDistance);
    // The bounds are read while the wall still exists; UpdateGraphs needs them after it is gone to
    // know which area to renew.
    Engine::Bounds opened = wall->worldBounds();
    w.world.Destroy(&wall->gameObject());
    nav.UpdateGraphs(opened);
    // No new destination is set: the waiting agent has to find the opened way by itself.
    EXPECT_TRUE(StepUntil([&] {
        return Flat(a->transform().position(), {5, 0, 0}) <= a->endReachedDistance;
    }));
    EXPECT_TRUE(a->reachedEndOfPath());
}

TEST_F(PathAgentTests, RescanAfterAnObstacleAppearsRoutesAroundIt) {
    AddGround({30, 0, 30});
    nav.Scan();
    // Stands inside the footprint of the box added below, which covers -1.5 to 1.5 in x and z, so
    // the second scan takes the ground from under it.
    auto* stander = AddAgent({0, 0, 0.5f});
    auto* walker = AddAgent({-6, 0, 0});
    w.Step();
    auto* box = AddObstacle({0, 1, 0}, {3, 2, 3});
    nav.Scan();
    // The scan changes the mesh; the stander is looked at only after a step has had the chance to
    // move it.
    w.Step();
    EXPECT_FALSE(Over(*box, stander->transform().position(), 0.4f)); // pushed out of the new box
    walker->SetDestination({6, 0, 0});
    bool crossed = false;
    EXPECT_TRUE(StepUntil([&] {
        crossed = crossed || Over(*box, walker->transform().position(), 0.3f);
        return walker->reachedEndOfPath();
    }));
    EXPECT_FALSE(crossed);
}

TEST_F(PathAgentTests, DisabledAgentStandsStill) {
    AddGround({30, 0, 30});
    nav.Scan();
    auto* a = AddAgent({-5, 0, 0});
    a->SetDestination({5, 0, 0});
    w.Step(5);
    a->SetEnabled(false);
    Vector3 held = a->transform().position();
    w.Step(30);
    EXPECT_EQ(a->transform().position(), held);
    // Switching the agent off drops its path and speed as well, so the destination is given again
    // after it is switched on.
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->velocity(), Vector3());
    a->SetEnabled(true);
    a->SetDestination({5, 0, 0});
    EXPECT_TRUE(StepUntil([&] { return a->reachedEndOfPath(); }));
}

TEST_F(PathAgentTests, AgentsJoinTheMeshOnceItIsScanned) {
    AddGround({30, 0, 30});
    auto* a = AddAgent({-5, 0, 0});
    a->SetDestination({5, 0, 0});
    EXPECT_FALSE(a->hasPath());
    nav.Scan();
    // The destination set before the scan was remembered, and the scan itself gives the path, with
    // no step in between.
    EXPECT_TRUE(a->hasPath());
    EXPECT_TRUE(StepUntil([&] { return a->reachedEndOfPath(); }));
}

TEST_F(PathAgentTests, ManyAgentsOutgrowTheFirstCrowd) {
    AddGround({40, 0, 40});
    nav.Scan();
    std::vector<Engine::PathAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        // Ten columns and ten rows, 3 units apart: agent 37 stands at x = -15 + 7 * 3 = 6 and z =
        // -15 + 3 * 3 = -6. The grid runs from -15 to 12, within the ground's 20 units to each
        // side.
        agents.push_back(
            AddAgent({-15.0f + static_cast<float>(i % 10) * 3, 0, -15.0f + static_cast<float>(i / 10) * 3}));
        agents.back()->SetDestination(agents.back()->transform().position() + Vector3(1, 0, 0));
    }
    w.Step(120);
    for (auto* a : agents) EXPECT_TRUE(a->reachedEndOfPath());
}

} // namespace
