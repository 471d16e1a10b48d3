/*
 * Steps rigid bodies through the physics world and compares their speed and place with values
 * worked out by hand. Bodies are added to objects that already carry a collider, and forces, moves
 * and teleports are requested between steps of 0.02 s. Dynamic bodies answer to gravity, forces,
 * drag and contacts, while kinematic ones go only where they are told and push the dynamic ones.
 * Both the body and its object's transform are read back, since the two must agree after a step.
 */
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, DroppedSphereFallsUnderGravityAndRestsOnABox) {
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* ball = Sphere("ball", {0, 5, 0}, 0.5f);
    auto* body = ball->gameObject().AddComponent<Rigidbody>();
    w.Step(10); // 0.2 s of free fall
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.2f, 0.05f);
    // The formula gives a drop of 0.196. Stepping, which moves the body with its already raised
    // speed, gives 9.81 * 0.0004 * (1 + 2 + ... + 10) = 0.216; the tolerance covers the
    // difference.
    EXPECT_NEAR(ball->transform().position().y, 5 - 0.5f * 9.81f * 0.04f, 0.05f);
    w.StepSeconds(3);
    // The ground's top is at y = 0, so the centre comes to rest one radius above it.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(body->velocity().magnitude(), 0, 0.05f);
    // The sphere's collider moved with it.
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 0.1f).size(), 1u);
}

TEST_F(BodyTest, ForceModesChangeVelocityByMassAndStep) {
    struct Case {
        ForceMode mode;
        // Impulse divides by the mass: 10 / 2 = 5. VelocityChange takes the push as it is: 10.
        // Force uses mass and step: 10 / 2 * 0.02 = 0.1. Acceleration uses the step alone: 10 *
        // 0.02 = 0.2.
        float expectedSpeed;
    };
    // Mass 2, one step of 0.02 s, a push of 10 along x.
    const Case cases[] = {
        {ForceMode::Impulse, 5.0f},
        {ForceMode::VelocityChange, 10.0f},
        {ForceMode::Force, 0.1f},
        {ForceMode::Acceleration, 0.2f},
    };
    for (const auto& c : cases) {
        auto* ball = Sphere("ball", {0, 100, 0}, 0.5f);
        auto* body = ball->gameObject().AddComponent<Rigidbody>();
        body->mass = 2;
        body->useGravity = false;
        body->AddForce({10, 0, 0}, c.mode);
        w.Step();
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3) << static_cast<int>(c.mode);
        // The push already counts in the step that applies it: at speed 5 the ball moves 5 * 0.02
        // = 0.1.
        EXPECT_NEAR(ball->transform().position().x, c.expectedSpeed * 0.02f, 1e-3)
            << static_cast<int>(c.mode);
        w.Step();
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3) << "a push lasts one step";
        w.world.Destroy(&ball->gameObject());
    }
}

TEST_F(BodyTest, KinematicBodyFollowsMovePositionAndIgnoresForcesAndGravity) {
    auto* box = Box("mover", {0, 0, 0}, {1, 1, 1});
    auto* body = box->gameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    body->MovePosition({1, 0, 0});
    EXPECT_EQ(box->transform().position(), Vector3::zero()) << "applied in the next step";
    w.Step();
    EXPECT_EQ(box->transform().position(), Vector3(1, 0, 0));
    // The speed comes from the move, 1 unit in 0.02 s; the push of 100 adds nothing.
    EXPECT_NEAR(body->velocity().x, 50, 1e-2);
    w.Step(5);
    EXPECT_EQ(box->transform().position(), Vector3(1, 0, 0));
    // A move target counts for one step. With no new one the body stands still and its speed falls
    // back to zero.
    EXPECT_EQ(body->velocity(), Vector3::zero());
    body->MoveRotation(Quaternion::Euler(0, 90, 0));
    w.Step();
    EXPECT_EQ(box->transform().rotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(BodyTest, KinematicBodyPushesADynamicOne) {
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* pusher = Box("pusher", {-2, 0.5f, 0}, {1, 1, 1});
    auto* push = pusher->gameObject().AddComponent<Rigidbody>();
    push->SetIsKinematic(true);
    auto* ball = Sphere("ball", {0, 0.5f, 0}, 0.5f);
    ball->gameObject().AddComponent<Rigidbody>();
    for (int i = 0; i < 50; ++i) {
        // 0.05 per step is 2.5 units per second; after 50 steps the pusher has gone from x = -2 to
        // 0.5.
        push->MovePosition(push->position() + Vector3(0.05f, 0, 0));
        w.Step();
    }
    EXPECT_GT(ball->transform().position().x, 0.9f);
    // Touching, the centres are 0.5 + 0.5 = 1 apart; 0.9 leaves room for a slight overlap but not
    // for the pusher passing through.
    EXPECT_GT(ball->transform().position().x - pusher->transform().position().x, 0.9f);
}

TEST_F(BodyTest, KinematicBodyMovedWhileNothingIsDynamicPushesTheFirstDynamicBody) {
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* pusher = Box("pusher", {-6, 0.5f, 0}, {1, 1, 1});
    auto* push = pusher->gameObject().AddComponent<Rigidbody>();
    push->SetIsKinematic(true);
    // 80 moves of 0.05 take the pusher from x = -6 to -2 while the world holds no dynamic body.
    for (int i = 0; i < 80; ++i) {
        push->MovePosition(push->position() + Vector3(0.05f, 0, 0));
        w.Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, -2, 1e-4);
    EXPECT_NEAR(push->velocity().x, 2.5f, 1e-3);
    // Dropped right in front of where the pusher stands now, far from where it started.
    auto* ball = Sphere("ball", {-1.0f, 0.5f, 0}, 0.5f);
    // The first dynamic body. It touches the pusher's front face at x = -1.5, so the push works
    // only if the simulation knows the pusher's present place and not the one it started from.
    ball->gameObject().AddComponent<Rigidbody>();
    for (int i = 0; i < 50; ++i) {
        push->MovePosition(push->position() + Vector3(0.05f, 0, 0));
        w.Step();
    }
    EXPECT_GT(ball->transform().position().x, 0.9f);
    EXPECT_GT(ball->transform().position().x - pusher->transform().position().x, 0.9f);
}

TEST_F(BodyTest, SwitchingKinematicAndTeleporting) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* ball = Sphere("ball", {0, 3, 0}, 0.5f);
    auto* body = ball->gameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    w.Step(10);
    EXPECT_EQ(ball->transform().position(), Vector3(0, 3, 0));
    body->SetIsKinematic(false);
    w.Step(10);
    EXPECT_LT(ball->transform().position().y, 2.9f);
    // A teleport keeps the body where it is put, then it falls from there.
    body->SetPosition({3, 8, 0});
    // The ball was falling at about 2 units per second. Left in place, that speed would add some
    // 0.04 to the drop measured after the next step.
    body->SetVelocity(Vector3::zero());
    // Queries find the collider at its new place before any step has run.
    EXPECT_EQ(Physics::OverlapSphere({3, 8, 0}, 0.1f).size(), 1u);
    w.Step();
    EXPECT_NEAR(ball->transform().position().x, 3, 1e-4);
    EXPECT_NEAR(ball->transform().position().y, 8 - 9.81f * 0.02f * 0.02f, 1e-3);
    // Moving the transform of a dynamic body moves it too.
    ball->transform().SetPosition({-3, 8, 0});
    w.Step();
    EXPECT_NEAR(ball->transform().position().x, -3, 1e-4);
}

TEST_F(BodyTest, LayerMatrixLetsBodiesPassThrough) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10}, 4);
    auto* ball = Sphere("ball", {0, 1, 0}, 0.5f, 10);
    ball->gameObject().AddComponent<Rigidbody>();
    // The pair is given as ball layer, then ground layer. With it ignored, nothing holds the ball
    // and one second of falling takes it well below the ground.
    Physics::IgnoreLayerCollision(10, 4);
    w.Step(50);
    EXPECT_LT(ball->transform().position().y, -2);
}

TEST_F(BodyTest, DragSlowsABody) {
    auto* ball = Sphere("ball", {0, 100, 0}, 0.5f);
    auto* body = ball->gameObject().AddComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 5;
    body->SetVelocity({10, 0, 0});
    w.Step();
    // Drag divides the speed: 10 / 1.1 = 9.09. Multiplying by 1 - 5 * 0.02 would give 9, outside
    // the tolerance.
    EXPECT_NEAR(body->velocity().x, 10 / (1 + 5 * 0.02f), 1e-3);
}

} // namespace
