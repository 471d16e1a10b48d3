#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

class MotorTest : public PhysicsFixture {
protected:
    // A player capsule standing on a large floor at the given place.
    CharacterMotor* Player(Vector3 position, float speed = 5) {
        Box("floor", {0, -0.5f, 0}, {200, 1, 200});
        auto* o = Make("player", position, 9);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->center = Vector3(0, 1, 0);
        auto* motor = o->AddComponent<CharacterMotor>();
        motor->maxStableMoveSpeed = speed;
        return motor;
    }
    // 60 frames per second, as on a phone.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) w.runtime.Step(1.0f / 60.0f);
    }
};

TEST_F(MotorTest, WalksRelativeToTheCameraYawAtTheStableSpeed) {
    auto* motor = Player(Vector3::zero(), 5);
    // Camera turned 90 degrees about y and tilted down: forward input goes along world +x.
    motor->SetInputs(1, 0, Quaternion::Euler(40, 90, 0));
    w.Step(50); // 1 s
    Vector3 p = motor->transform().position();
    EXPECT_NEAR(p.x, 5, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-4) << "stays on the ground plane";
    EXPECT_NEAR(p.z, 0, 1e-3);
    EXPECT_NEAR(motor->velocity().x, 5, 1e-3);
    EXPECT_NEAR(Vector3::Dot(motor->transform().forward(), Vector3::right()), 1, 1e-4)
        << "faces where it walks";
    // Diagonal input is capped at unit length; right input goes along the camera's right.
    motor->SetInputs(1, 1, Quaternion::identity());
    w.Step();
    EXPECT_NEAR(motor->velocity().magnitude(), 5, 1e-3);
    EXPECT_NEAR(motor->velocity().x, motor->velocity().z, 1e-3);
    motor->SetInputs(0, 0, Quaternion::identity());
    w.Step();
    EXPECT_EQ(motor->velocity(), Vector3::zero());
}

TEST_F(MotorTest, StopsAtAWallAndSlidesAlongIt) {
    auto* motor = Player(Vector3::zero(), 5);
    Box("wall", {0, 1, 3}, {20, 2, 1}); // near face at z = 2.5
    motor->SetInputs(1, 0, Quaternion::identity());
    Frames(120);
    Vector3 p = motor->transform().position();
    EXPECT_NEAR(p.z, 2.0f, 0.03f) << "capsule radius 0.5 from the face";
    EXPECT_NEAR(p.x, 0, 1e-3);
    // Walking diagonally into it slides along at the along-wall part of the speed.
    motor->SetInputs(1, 1, Quaternion::identity());
    Frames(60);
    Vector3 q = motor->transform().position();
    EXPECT_NEAR(q.z, 2.0f, 0.03f);
    EXPECT_NEAR(q.x, 5 / std::sqrt(2.0f), 0.1f);
}

TEST_F(MotorTest, NeverTunnelsThroughAThinWallAtHighSpeed) {
    auto* motor = Player(Vector3::zero(), 200); // 3.3 units per frame
    Box("wall", {0, 1, 10}, {20, 2, 0.1f});
    motor->SetInputs(1, 0, Quaternion::identity());
    Frames(60);
    EXPECT_LT(motor->transform().position().z, 9.95f - 0.5f + 0.02f);
    EXPECT_GT(motor->transform().position().z, 9.0f);
}

TEST_F(MotorTest, PassesTriggersAndDynamicBodiesAndIsPushedOutOfWalls) {
    auto* motor = Player(Vector3::zero(), 5);
    Box("zone", {0, 1, 2}, {4, 2, 1})->isTrigger = true;
    motor->SetInputs(1, 0, Quaternion::identity());
    w.Step(50);
    EXPECT_NEAR(motor->transform().position().z, 5, 1e-3);
    // Teleported into a wall: moved out to its side before walking on.
    Box("wall", {0, 1, 20}, {4, 2, 4}); // x faces at +-2
    motor->SetPosition({1.8f, 0, 20});
    motor->SetInputs(0, 0, Quaternion::identity());
    w.Step(2);
    EXPECT_NEAR(motor->transform().position().x, 2.5f, 0.05f);
}

TEST_F(MotorTest, DisabledMotorStandsStill) {
    auto* motor = Player(Vector3::zero(), 5);
    motor->SetInputs(1, 0, Quaternion::identity());
    motor->SetEnabled(false);
    w.Step(10);
    EXPECT_EQ(motor->transform().position(), Vector3::zero());
    EXPECT_EQ(motor->velocity(), Vector3::zero());
    motor->SetEnabled(true);
    w.Step(10);
    EXPECT_NEAR(motor->transform().position().z, 1, 1e-3);
}

TEST_F(MotorTest, ALookInputTurnsItInPlaceUntilItWalksAgain) {
    auto* motor = Player(Vector3::zero(), 5);
    motor->SetInputs(0, 0, Quaternion::identity());
    motor->SetLookInput(Vector3(-3, 2, 0));
    w.Step();
    EXPECT_EQ(motor->transform().position(), Vector3::zero()) << "turning is no step";
    EXPECT_NEAR(Vector3::Dot(motor->transform().forward(), Vector3::left()), 1, 1e-4)
        << "faces the look's ground direction";
    motor->SetInputs(1, 0, Quaternion::identity());
    w.Step();
    EXPECT_NEAR(Vector3::Dot(motor->transform().forward(), Vector3::forward()), 1, 1e-4);
    motor->SetInputs(0, 0, Quaternion::identity());
    w.Step(5);
    EXPECT_NEAR(Vector3::Dot(motor->transform().forward(), Vector3::forward()), 1, 1e-4)
        << "a look is used once, then walking drops it";
}

TEST_F(MotorTest, SwitchedOffTeleportedAndOnItWalksFromTheNewPlace) {
    auto* motor = Player(Vector3::zero(), 5);
    motor->SetInputs(1, 0, Quaternion::identity());
    w.Step(10);
    motor->SetEnabled(false);
    motor->SetPosition(Vector3(20, 0, -10));
    w.Step(10);
    EXPECT_EQ(motor->transform().position(), Vector3(20, 0, -10));
    motor->SetEnabled(true);
    w.Step(10);
    EXPECT_NEAR(motor->transform().position().x, 20, 1e-3);
    EXPECT_NEAR(motor->transform().position().z, -9, 1e-3);
}

TEST_F(MotorTest, WithoutCapsuleMovesFreelyAndSaysSo) {
    auto* o = Make("lonely", Vector3::zero());
    auto* motor = o->AddComponent<CharacterMotor>();
    motor->SetInputs(1, 0, Quaternion::identity());
    w.Step(2);
    EXPECT_NEAR(motor->transform().position().z, 0.4f, 1e-4);
    EXPECT_TRUE(w.log->Contains("has no enabled CapsuleCollider"));
    EXPECT_EQ(w.log->Count(Engine::LogType::Error), 1u);
}

// The player walks with the capsule GetComponent finds on its object; a change to its capsules
// between moves decides what it walks with from the next step on.
struct CapsuleChange {
    const char* name;
    // A second capsule after the player's own, radius 1, enabled or not.
    bool second;
    bool secondEnabled;
    void (*change)(GameObject& player, CapsuleCollider& first, CapsuleCollider* second);
    // Where a wall with its face at z = 5.5 stops the player; 0: it walks through.
    float stop;
};

class MotorFollowsItsCapsules : public MotorTest, public ::testing::WithParamInterface<CapsuleChange> {};

TEST_P(MotorFollowsItsCapsules, WalksWithTheCapsuleItsObjectHasNow) {
    const CapsuleChange& c = GetParam();
    auto* motor = Player(Vector3::zero(), 5);
    GameObject& player = motor->gameObject();
    auto* first = motor->GetComponent<CapsuleCollider>();
    CapsuleCollider* second = nullptr;
    if (c.second) {
        second = player.AddComponent<CapsuleCollider>();
        second->radius = 1.0f;
        second->center = Vector3(0, 1, 0);
        second->SetEnabled(c.secondEnabled);
    }
    Box("wall", {0, 1, 6}, {20, 2, 1});
    motor->SetInputs(1, 0, Quaternion::identity());
    Frames(10);
    c.change(player, *first, second);
    Frames(120);
    float z = motor->transform().position().z;
    if (c.stop > 0) {
        EXPECT_NEAR(z, c.stop, 0.03f);
    } else {
        EXPECT_GT(z, 10.0f) << "walks through the wall";
    }
}

const CapsuleChange capsuleChanges[] = {
    {"unchanged", false, false, [](GameObject&, CapsuleCollider&, CapsuleCollider*) {}, 5.0f},
    {"disabled", false, false, [](GameObject&, CapsuleCollider& first, CapsuleCollider*) { first.SetEnabled(false); },
     0},
    {"destroyed", false, false,
     [](GameObject& player, CapsuleCollider& first, CapsuleCollider*) { player.world().Destroy(&first); }, 0},
    {"disabled_and_enabled_again", false, false,
     [](GameObject&, CapsuleCollider& first, CapsuleCollider*) {
         first.SetEnabled(false);
         first.SetEnabled(true);
     },
     5.0f},
    {"grown", false, false, [](GameObject&, CapsuleCollider& first, CapsuleCollider*) { first.radius = 1.0f; }, 4.5f},
    {"scaled_by_its_object", false, false,
     [](GameObject& player, CapsuleCollider&, CapsuleCollider*) { player.transform().SetLocalScale({2, 1, 2}); },
     4.5f},
    // GetComponent gives the first: a second capsule waits behind an enabled first one...
    {"second_behind_the_first", true, true, [](GameObject&, CapsuleCollider&, CapsuleCollider*) {}, 5.0f},
    // ... and behind a disabled one, which leaves the player walking freely until the first goes.
    {"second_after_the_first_is_destroyed", true, true,
     [](GameObject& player, CapsuleCollider& first, CapsuleCollider*) {
         first.SetEnabled(false);
         player.world().Destroy(&first);
     },
     4.5f},
    {"first_disabled_with_a_second", true, true,
     [](GameObject&, CapsuleCollider& first, CapsuleCollider*) { first.SetEnabled(false); }, 0},
    {"second_enabled_behind_the_first", true, false,
     [](GameObject&, CapsuleCollider&, CapsuleCollider* second) { second->SetEnabled(true); }, 5.0f},
};
INSTANTIATE_TEST_SUITE_P(Changes, MotorFollowsItsCapsules, ::testing::ValuesIn(capsuleChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A round obstacle in the player's way; the player (radius 0.5, standing 0 to 2 m) should stop with its
// axis `stop` from the obstacle's centre line and never come closer.
struct RoundObstacle {
    const char* name;
    bool character; // another character's upright capsule, else a sphere or a lying capsule
    int direction;  // of a capsule: 0 across the path, 1 upright
    Vector3 position;
    float radius;
    float stop;
};

class MotorMeetsRoundShapes : public MotorTest, public ::testing::WithParamInterface<RoundObstacle> {};

TEST_P(MotorMeetsRoundShapes, StopsAtTheSurfaceAndSlidesRoundIt) {
    const RoundObstacle& c = GetParam();
    auto* motor = Player(Vector3::zero(), 5);
    GameObject* o = Make(c.name, c.position);
    if (c.character || c.direction == 0) {
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = c.radius;
        capsule->height = c.character ? 2.0f : 1.6f;
        capsule->direction = c.direction;
        if (c.character) {
            capsule->center = Vector3(0, 1, 0);
            o->AddComponent<CharacterMotor>();
        }
    } else {
        o->AddComponent<SphereCollider>()->radius = c.radius;
    }
    motor->SetInputs(1, 0, Quaternion::identity());
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_LE(motor->transform().position().z, c.position.z - c.stop + 1e-3f) << "frame " << i;
    }
    Vector3 p = motor->transform().position();
    EXPECT_NEAR(p.z, c.position.z - c.stop, 0.03f);
    EXPECT_NEAR(p.x, 0, 1e-3);
    // A step to the side, still in its way: walking on, it slides round the obstacle and past it.
    motor->SetInputs(0, 1, Quaternion::identity());
    Frames(8);
    motor->SetInputs(1, 0, Quaternion::identity());
    Frames(120);
    EXPECT_GT(motor->transform().position().z, c.position.z + 1.0f);
}

const RoundObstacle roundObstacles[] = {
    {"character", true, 1, {0, 0, 3}, 0.5f, 1.0f},
    {"thin_character", true, 1, {0, 0, 3}, 0.1f, 0.6f},
    {"sphere", false, 1, {0, 1, 3}, 0.5f, 1.0f},
    // The sphere's centre lies below the player's segment: met on the player's lower round end.
    {"low_sphere", false, 1, {0, 0.3f, 3}, 0.5f, std::sqrt(1.0f - 0.2f * 0.2f)},
    {"lying_capsule", false, 0, {0, 1, 3}, 0.5f, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Obstacles, MotorMeetsRoundShapes, ::testing::ValuesIn(roundObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
