#include "tests/engine/nav/NavFixture.h"

using Engine::Vector3;

namespace {

class NavObstacleTests : public NavFixture {};

// A fallen tower destroys its obstacle and updates the graphs at once, before the end of the frame
// frees the component: the destroyed obstacle must already be left out.
TEST_F(NavObstacleTests, ADestroyedObstacleOpensItsPlaceAtTheNextUpdate) {
    AddGround({30, 0, 30});
    Engine::NavObstacle* wall = AddObstacle({0, 1, 0}, {1, 2, 30});
    Engine::GameObject& object = wall->gameObject();
    nav.Scan();
    EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 0.2f).has_value());

    const Engine::Bounds opened = wall->worldBounds();
    w.world.Destroy(wall);
    EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 0.2f).has_value()) << "changes wait for an update";
    nav.UpdateGraphs(opened);
    EXPECT_TRUE(nav.NearestPoint({0, 0, 0}, 0.2f).has_value());
    EXPECT_TRUE(object.activeSelf()) << "only the obstacle went";

    auto* a = AddAgent({-5, 0, 0});
    a->SetDestination({5, 0, 0});
    EXPECT_TRUE(StepUntil([&] { return Flat(a->transform().position(), {5, 0, 0}) <= a->endReachedDistance; },
                          240));
}

} // namespace
