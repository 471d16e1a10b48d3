#include <array>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

using OverlapTest = PhysicsFixture;

TEST_F(OverlapTest, FillsTheBufferInCreationOrderWhenMoreCollidersMeetTheSphere) {
    // Made far to near so that creation order differs from distance order.
    for (int i = 0; i < 14; ++i) Sphere("s" + std::to_string(i), {2.5f - i * 0.1f, 0, 0}, 0.5f);
    Sphere("outside", {10, 0, 0});
    std::array<Collider*, 10> buffer{};
    int n = Physics::OverlapSphereNonAlloc(Vector3::zero(), 3.0f, buffer, LayerMask::Everything);
    ASSERT_EQ(n, 10);
    for (int i = 0; i < n; ++i) EXPECT_EQ(buffer[i]->gameObject().name, "s" + std::to_string(i));
    EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 3.0f).size(), 14u);

    // A collider disabled and enabled again keeps its place in the order.
    buffer[0]->SetEnabled(false);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero(), 3.0f, buffer.data(), 2), 2);
    EXPECT_EQ(buffer[0]->gameObject().name, "s1");
    w.world.FindGameObject("s0")->GetComponent<SphereCollider>()->SetEnabled(true);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero(), 3.0f, buffer.data(), 2), 2);
    EXPECT_EQ(buffer[0]->gameObject().name, "s0");
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero(), 3.0f, buffer.data(), 0), 0);
}

TEST_F(OverlapTest, SelectsLayersByMask) {
    Sphere("player", {0, 0, 1}, 0.5f, 9);
    Sphere("pickable", {1, 0, 0}, 0.5f, 10);
    Sphere("unit", {0, 1, 0}, 0.5f, 12);
    Sphere("default", {-1, 0, 0}, 0.5f, 0);
    struct Case {
        int mask;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {LayerMask::Everything, {"player", "pickable", "unit", "default"}},
        {6656, {"player", "unit"}},
        {LayerMask::GetMask({10}), {"pickable"}},
        {LayerMask::GetMask({9, 10}), {"player", "pickable"}},
        {LayerMask::Nothing, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 3.0f, c.mask)), c.expected) << c.mask;
    }
}

TEST_F(OverlapTest, TestsEachShapeExactlyWithPoseScaleAndCentre) {
    // Each shape's surface lies 1 unit from the origin along +x; a probe of radius 1 reaches it
    // from x = 2 but not from x = 2.05 (beyond its bounding box corner too for the turned box).
    auto* sphere = Sphere("sphere", Vector3::zero(), 0.5f);
    sphere->transform().SetLocalScale({2, 1, 1}); // radius 0.5 scaled by 2
    auto* box = Box("box", {0, 0, 10}, {1, 1, 1});
    box->center = Vector3(0.25f, 0, 0);
    box->transform().SetLocalScale({1, 4, 1});
    box->transform().SetRotation(Quaternion::Euler(0, 90, 0)); // local x points to world -z
    auto* capsule = Make("capsule", {0, 0, 20})->AddComponent<CapsuleCollider>();
    capsule->radius = 1.0f;
    capsule->height = 6.0f;
    capsule->direction = 0; // along x: ends at x = +-3
    struct Case {
        Vector3 probe;
        bool hit;
    };
    const std::pair<Collider*, std::vector<Case>> table[] = {
        {sphere, {{{2.0f, 0, 0}, true}, {{2.05f, 0, 0}, false}, {{0, 2.05f, 0}, false}}},
        // Half width 0.5 around centre offset 0.25 turned to -z: faces at z = 10 - 0.75 and 10 + 0.25.
        {box,
         {{{0, 0, 10 - 1.74f}, true},
          {{0, 0, 10 - 1.8f}, false},
          {{0, 2.9f, 10}, true},
          {{1.6f, 0, 10}, false}}},
        {capsule,
         {{{4.0f, 0, 20}, true}, {{4.05f, 0, 20}, false}, {{0, 2.0f, 20}, true}, {{0, 2.05f, 20}, false}}},
    };
    for (const auto& [collider, cases] : table) {
        for (const auto& c : cases) {
            auto hits = Physics::OverlapSphere(c.probe, 1.0f);
            bool found = std::find(hits.begin(), hits.end(), collider) != hits.end();
            EXPECT_EQ(found, c.hit) << collider->gameObject().name << " probe " << c.probe.x << ","
                                    << c.probe.y << "," << c.probe.z;
        }
    }
}

TEST_F(OverlapTest, FollowsTransformsActivationAndDestruction) {
    auto* s = Sphere("s", Vector3::zero());
    Box("trigger", {0, 0, 0.5f}, {1, 1, 1})->isTrigger = true;
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1.0f)),
              (std::vector<std::string>{"s", "trigger"}));
    s->transform().SetPosition({5, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 0}, 0.1f)), (std::vector<std::string>{"s"}));
    s->gameObject().SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere({5, 0, 0}, 0.1f).empty());
    s->gameObject().SetActive(true);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 0.1f).size(), 1u);
    w.world.Destroy(&s->gameObject());
    EXPECT_TRUE(Physics::OverlapSphere({5, 0, 0}, 0.1f).empty());
    w.Step();
    EXPECT_TRUE(Physics::OverlapSphere({5, 0, 0}, 0.1f).empty());
}

// The query grid folds the plane into 4 m cells that repeat every 256 m: colliders that share cells
// only across a fold, or span several cells, or meet a query wider than one fold, come back once each
// and only where they stand.
TEST_F(OverlapTest, FindsEachColliderOnceWhereverTheQueryGridFoldsOrSplitsIt) {
    Sphere("origin", {1, 0, 1});
    Sphere("one fold east", {257, 0, 1});
    Sphere("one fold south", {1, 0, -255});
    // Straddles the corner of four cells, near the origin's.
    Sphere("straddling", {4, 0, 4}, 1.5f);
    Box("wall", {0, 0, 100}, {600, 2, 1});
    struct Case {
        const char* name;
        Vector3 center;
        float radius;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"at the origin", {1, 0, 1}, 1.0f, {"origin"}},
        {"a fold east", {257, 0, 1}, 1.0f, {"one fold east"}},
        {"a fold south", {1, 0, -255}, 1.0f, {"one fold south"}},
        {"across the straddling one's cells", {4, 0, 4}, 4.0f, {"origin", "straddling"}},
        {"wider than a fold",
         {0, 0, 0},
         400.0f,
         {"origin", "one fold east", "one fold south", "straddling", "wall"}},
        {"along the wide wall", {250, 0, 100}, 1.0f, {"wall"}},
        {"a fold off both ways, nothing there", {257, 0, 257}, 1.0f, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(Physics::OverlapSphere(c.center, c.radius)), c.expected) << c.name;
    }
    // Moved across a fold, it answers only where it went.
    w.world.FindGameObject("origin")->transform().SetPosition({1, 0, 257});
    EXPECT_TRUE(Physics::OverlapSphere({1, 0, 1}, 1.0f).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere({1, 0, 257}, 1.0f)), (std::vector<std::string>{"origin"}));
}

TEST_F(OverlapTest, ReportsBoundsInWorldSpace) {
    auto* box = Box("box", {1, 2, 3}, {2, 4, 6});
    box->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Bounds b = box->bounds();
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    EXPECT_NEAR(b.extents.x, 3, 1e-4);
    EXPECT_NEAR(b.extents.y, 2, 1e-4);
    EXPECT_NEAR(b.extents.z, 1, 1e-4);
}

} // namespace
