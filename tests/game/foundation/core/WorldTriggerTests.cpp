#include "game/foundation/core/WorldTrigger.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/core/RegisterFoundationComponents.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Engine::Vector3;

namespace {

class WorldTriggerTest : public ::testing::Test {
protected:
    using Events = std::vector<std::string>;

    WorldTriggerTest() {
        Engine::Physics::ResetForTests();
        Engine::RegisterPhysicsComponents(w.registry());
        RegisterFoundationComponents(w.registry());
    }
    ~WorldTriggerTest() override { Engine::Physics::ResetForTests(); }

    // Records each forwarded call as "Enter <other object>", and the collider it was given.
    WorldTrigger::Callback Log(const char* what) {
        return [this, what](Engine::Collider& other) {
            events.push_back(std::string(what) + " " + other.gameObject().name);
            lastCollider = &other;
        };
    }
    void SetupAll(WorldTrigger* trigger, int mask) {
        trigger->Setup(mask, Log("Enter"), Log("Stay"), Log("Exit"));
    }
    // A kinematic unit box with a body, on the given layer.
    Engine::BoxCollider* Walker(const std::string& name, Vector3 position, int layer = 0) {
        Engine::GameObject* object = w.world.CreateGameObject(name);
        object->transform().SetPosition(position);
        object->SetLayer(layer);
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->size = {1, 1, 1};
        object->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        return box;
    }
    // Steps frames of one fixed step each, moving the body by dx before each step.
    Events Walk(Engine::Rigidbody* body, float dx, int steps) {
        events.clear();
        for (int i = 0; i < steps; ++i) {
            if (dx != 0) body->MovePosition(body->position() + Vector3(dx, 0, 0));
            w.Step();
        }
        return events;
    }
    Events StepAndTake(int frames = 1) {
        events.clear();
        w.Step(frames);
        return events;
    }

    TestSupport::HeadlessWorld w{0.02f};
    Events events;
    Engine::Collider* lastCollider = nullptr;
};

TEST_F(WorldTriggerTest, CreateBoxMakesANamedTriggerBoxAtThePosition) {
    WorldTrigger* trigger = WorldTrigger::CreateBox({3, 1, -2}, {4, 5, 6});
    ASSERT_NE(trigger, nullptr);
    Engine::GameObject& object = trigger->gameObject();
    EXPECT_EQ(object.name, "WorldTrigger");
    EXPECT_EQ(w.world.FindGameObject("WorldTrigger"), &object);
    const Vector3 pos = object.transform().position();
    EXPECT_FLOAT_EQ(pos.x, 3.0f);
    EXPECT_FLOAT_EQ(pos.y, 1.0f);
    EXPECT_FLOAT_EQ(pos.z, -2.0f);
    auto* box = object.GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FLOAT_EQ(box->size.x, 4.0f);
    EXPECT_FLOAT_EQ(box->size.y, 5.0f);
    EXPECT_FLOAT_EQ(box->size.z, 6.0f);
    EXPECT_EQ(object.GetComponent<Engine::SphereCollider>(), nullptr);
    EXPECT_EQ(object.GetComponent<WorldTrigger>(), trigger);
}

TEST_F(WorldTriggerTest, CreateSphereMakesANamedTriggerSphereAtThePosition) {
    WorldTrigger* trigger = WorldTrigger::CreateSphere({-1, 0, 7}, 2.5f);
    ASSERT_NE(trigger, nullptr);
    Engine::GameObject& object = trigger->gameObject();
    EXPECT_EQ(object.name, "WorldTrigger");
    const Vector3 pos = object.transform().position();
    EXPECT_FLOAT_EQ(pos.x, -1.0f);
    EXPECT_FLOAT_EQ(pos.y, 0.0f);
    EXPECT_FLOAT_EQ(pos.z, 7.0f);
    auto* sphere = object.GetComponent<Engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_FLOAT_EQ(sphere->radius, 2.5f);
    EXPECT_EQ(object.GetComponent<Engine::BoxCollider>(), nullptr);
    EXPECT_EQ(object.GetComponent<WorldTrigger>(), trigger);
}

TEST_F(WorldTriggerTest, ABodyWalkingThroughEntersOnceStaysEachStepAndExitsOnce) {
    SetupAll(WorldTrigger::CreateBox(Vector3::zero(), {2, 2, 2}), 1);
    Engine::BoxCollider* walker = Walker("walker", {-3.2f, 0, 0});
    auto* body = walker->gameObject().GetComponent<Engine::Rigidbody>();
    // Overlap spans x in [-1.5, 1.5]: steps of 0.5 from -3.2 are inside after step 4, out after step 10.
    EXPECT_EQ(Walk(body, 0.5f, 3), Events{});
    EXPECT_EQ(Walk(body, 0.5f, 1), Events{"Enter walker"});
    EXPECT_EQ(lastCollider, walker) << "the callback gets the other side's collider";
    EXPECT_EQ(Walk(body, 0.5f, 5), Events(5, "Stay walker"));
    EXPECT_EQ(Walk(body, 0.5f, 1), Events{"Exit walker"});
    EXPECT_EQ(lastCollider, walker);
    EXPECT_EQ(Walk(body, 0.5f, 3), Events{});
}

TEST_F(WorldTriggerTest, CallsComeOncePerFixedStepAfterTheStep) {
    SetupAll(WorldTrigger::CreateBox(Vector3::zero(), {2, 2, 2}), 1);
    // Placed inside before any step: nothing happens until a fixed step has run.
    Walker("walker", Vector3::zero());
    EXPECT_TRUE(events.empty());
    // A frame of 0.04 s runs two fixed steps of 0.02 s: the first enters, the second stays.
    w.frameDelta = 0.04f;
    EXPECT_EQ(StepAndTake(), (Events{"Enter walker", "Stay walker"}));
    EXPECT_EQ(StepAndTake(), (Events{"Stay walker", "Stay walker"}));
    // A frame of 0.01 s runs a fixed step only every second frame.
    w.frameDelta = 0.01f;
    EXPECT_EQ(StepAndTake(2), Events{"Stay walker"});
    EXPECT_EQ(StepAndTake(4), (Events{"Stay walker", "Stay walker"}));
}

TEST_F(WorldTriggerTest, OnlyLayersInTheMaskAreForwarded) {
    WorldTrigger* trigger = WorldTrigger::CreateBox(Vector3::zero(), {2, 2, 2});
    SetupAll(trigger, (1 << 9) | (1 << 11));
    Walker("layer0", {0, 0, 0}, 0);
    Walker("layer9", {0, 0, 0.2f}, 9);
    Walker("layer10", {0, 0, 0.4f}, 10);
    Walker("layer11", {0, 0, -0.2f}, 11);
    Events entered = StepAndTake();
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (Events{"Enter layer11", "Enter layer9"}));

    // The mask is read on each call, so narrowing it stops the stays of the dropped layer.
    SetupAll(trigger, 1 << 9);
    EXPECT_EQ(StepAndTake(), Events{"Stay layer9"});
    // The first layer alone.
    SetupAll(trigger, 1);
    EXPECT_EQ(StepAndTake(), Events{"Stay layer0"});
    SetupAll(trigger, 0);
    EXPECT_EQ(StepAndTake(), Events{});
}

TEST_F(WorldTriggerTest, AnExitOutsideTheMaskIsNotForwarded) {
    WorldTrigger* trigger = WorldTrigger::CreateBox(Vector3::zero(), {2, 2, 2});
    SetupAll(trigger, 1 << 5);
    Engine::BoxCollider* walker = Walker("walker", Vector3::zero(), 5);
    EXPECT_EQ(StepAndTake(), Events{"Enter walker"});
    // The walker changes layer while inside: its exit is judged by the layer it has when it leaves.
    walker->gameObject().SetLayer(6);
    walker->gameObject().GetComponent<Engine::Rigidbody>()->MovePosition({10, 0, 0});
    EXPECT_EQ(StepAndTake(), Events{});
    EXPECT_EQ(StepAndTake(), Events{});
}

TEST_F(WorldTriggerTest, MissingCallbacksDoNothingAndTheOthersStillRun) {
    WorldTrigger* trigger = WorldTrigger::CreateBox(Vector3::zero(), {2, 2, 2});
    trigger->Setup(1, nullptr, Log("Stay"), nullptr);
    Engine::BoxCollider* walker = Walker("walker", Vector3::zero());
    EXPECT_EQ(StepAndTake(), Events{});
    EXPECT_EQ(StepAndTake(), Events{"Stay walker"});
    walker->gameObject().GetComponent<Engine::Rigidbody>()->MovePosition({10, 0, 0});
    EXPECT_EQ(StepAndTake(), Events{});

    trigger->Setup(1, Log("Enter"), nullptr, Log("Exit"));
    walker->gameObject().GetComponent<Engine::Rigidbody>()->MovePosition(Vector3::zero());
    EXPECT_EQ(StepAndTake(), Events{"Enter walker"});
    EXPECT_EQ(StepAndTake(), Events{});
    walker->gameObject().GetComponent<Engine::Rigidbody>()->MovePosition({10, 0, 0});
    EXPECT_EQ(StepAndTake(), Events{"Exit walker"});
}

TEST_F(WorldTriggerTest, ClearSilencesAllThreeCallbacksAndSetupRestoresThem) {
    WorldTrigger* trigger = WorldTrigger::CreateBox(Vector3::zero(), {2, 2, 2});
    SetupAll(trigger, 1);
    Engine::BoxCollider* walker = Walker("walker", Vector3::zero());
    auto* body = walker->gameObject().GetComponent<Engine::Rigidbody>();
    EXPECT_EQ(StepAndTake(), Events{"Enter walker"});

    trigger->Clear();
    EXPECT_EQ(StepAndTake(), Events{});
    body->MovePosition({10, 0, 0});
    EXPECT_EQ(StepAndTake(), Events{}) << "no exit after Clear";
    body->MovePosition(Vector3::zero());
    EXPECT_EQ(StepAndTake(), Events{}) << "no enter after Clear";

    SetupAll(trigger, 1);
    EXPECT_EQ(StepAndTake(), Events{"Stay walker"});
}

TEST_F(WorldTriggerTest, ClearKeepsTheMask) {
    WorldTrigger* trigger = WorldTrigger::CreateBox(Vector3::zero(), {2, 2, 2});
    SetupAll(trigger, 1 << 3);
    trigger->Clear();
    Walker("walker", Vector3::zero(), 3);
    EXPECT_EQ(StepAndTake(), Events{});
    // New callbacks through the mask already stored are forwarded again; a layer-0 body is not.
    trigger->Setup(1 << 3, Log("Enter"), Log("Stay"), Log("Exit"));
    Walker("other", {0, 0, 0.3f}, 0);
    EXPECT_EQ(StepAndTake(), Events{"Stay walker"});
}

TEST_F(WorldTriggerTest, ASphereTriggerUsesItsPositionAndRadius) {
    SetupAll(WorldTrigger::CreateSphere({10, 0, 0}, 2.0f), 1);
    // Unit boxes: one just inside reach of the sphere (face at 11.9), one just outside (face at 12.1),
    // one at the world origin where the sphere is not.
    Walker("near", {12.4f, 0, 0});
    Walker("far", {12.6f, 0, 0});
    Walker("origin", Vector3::zero());
    EXPECT_EQ(StepAndTake(), Events{"Enter near"});
}

TEST_F(WorldTriggerTest, ACharacterMotorFromASceneEntersAndLeaves) {
    SetupAll(WorldTrigger::CreateSphere(Vector3::zero(), 1.0f), 1 << 8);
    w.Load(R"({"objects": [
        {"name": "Hero", "layer": 8, "transform": {"position": [0, 0, 5]},
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2}},
                        {"type": "CharacterMotor"}]},
        {"name": "Crate", "layer": 8, "transform": {"position": [0.85, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}}]}]})");
    // The crate lies inside the sphere, clear of the motor's path, but has neither body nor motor.
    EXPECT_EQ(StepAndTake(), Events{});
    auto* motor = w.world.FindGameObject("Hero")->GetComponent<Engine::CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    motor->SetPosition(Vector3::zero());
    EXPECT_EQ(StepAndTake(), Events{"Enter Hero"});
    EXPECT_EQ(lastCollider, w.world.FindGameObject("Hero")->GetComponent<Engine::CapsuleCollider>());
    EXPECT_EQ(StepAndTake(), Events{"Stay Hero"});
    motor->SetPosition({0, 0, -5});
    EXPECT_EQ(StepAndTake(), Events{"Exit Hero"});
    EXPECT_EQ(StepAndTake(), Events{});
}

} // namespace
