/*
 * Checks the agent that heads straight for its destination with no mesh: its speed, its resting
 * place for three stop distances, and what a teleport does to its path. No test here scans, and
 * the last check confirms that no mesh came into being.
 */
#include "tests/engine/nav/NavFixture.h"

using Engine::Vector3;

namespace {

class StraightPathAgentTests : public NavFixture {};

TEST_F(StraightPathAgentTests, WalksStraightAtMaxSpeedWithoutAMesh) {
    struct Case {
        float stopDistance;
        bool reached;
        float rest; // distance to the destination at rest
    } cases[] = {{1.0f, true, 1.0f}, {0.0f, true, 0.0f}, {-1.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stop distance " << c.stopDistance);
        auto* a = AddAgent<Engine::StraightPathAgent>({0, 0, 0}, 2.0f);
        a->endReachedDistance = c.stopDistance;
        EXPECT_FALSE(a->reachedEndOfPath());
        a->SetDestination({0, 0, 6});
        // 60 steps make one second, so 2 units at speed 2: full speed from the first step, with no
        // run-up.
        w.Step(60);
        EXPECT_NEAR(a->transform().position().z, 2.0f, 1e-3f);
        EXPECT_NEAR(a->velocity().z, 2.0f, 1e-3f);
        w.Step(180);
        EXPECT_EQ(a->reachedEndOfPath(), c.reached);
        EXPECT_NEAR(Flat(a->transform().position(), {0, 0, 6}), c.rest, 0.04f);
        a->Teleport({3, 0, 0}, false);
        EXPECT_TRUE(a->hasPath());
        // Without the second argument a teleport clears the path.
        a->Teleport({3, 0, 0});
        EXPECT_FALSE(a->hasPath());
        EXPECT_FALSE(a->reachedEndOfPath());
        w.Step(10);
        EXPECT_EQ(a->transform().position(), Vector3(3, 0, 0));
        w.world.Destroy(&a->gameObject());
    }
    EXPECT_FALSE(nav.hasMesh());
}

} // namespace
