#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;
using PhysicsTest::TriggerLog;

namespace {

class TriggerTest : public PhysicsFixture {
protected:
    using Events = std::vector<std::string>;

    // A static trigger zone at the origin and a kinematic box that walks through it along x.
    void SetUpZoneAndWalker(float startX) {
        zone = Box("zone", Vector3::zero(), {2, 2, 2});
        zone->isTrigger = true;
        zone->gameObject().AddComponent<TriggerLog>()->out = &events;
        walker = Box("walker", {startX, 0, 0}, {1, 1, 1});
        body = walker->gameObject().AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        walker->gameObject().AddComponent<TriggerLog>()->out = &events;
    }
    // Steps, moving the walker by one kinematic move per step (dx 0: still, or gone).
    Events Walk(float dx, int steps) {
        events.clear();
        for (int i = 0; i < steps; ++i) {
            if (dx != 0) body->MovePosition(body->position() + Vector3(dx, 0, 0));
            w.Step();
        }
        return events;
    }
    static Events Repeat(const std::string& e, int count) { return Events(count, e); }

    Events events;
    BoxCollider* zone = nullptr;
    BoxCollider* walker = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(TriggerTest, BoxWalkingThroughAZoneEntersOnceStaysEachStepAndExitsOnce) {
    SetUpZoneAndWalker(-3.2f);
    // Overlap spans x in [-1.5, 1.5]: from -3.2, steps of 0.5 put the walker inside after step 4 and
    // outside again after step 10.
    EXPECT_EQ(Walk(0.5f, 3), Events{});
    EXPECT_EQ(Walk(0.5f, 1), (Events{"Enter zone<-walker", "Enter walker<-zone"}));
    Events stays;
    for (int i = 0; i < 5; ++i) {
        stays.push_back("Stay zone<-walker");
        stays.push_back("Stay walker<-zone");
    }
    EXPECT_EQ(Walk(0.5f, 5), stays);
    EXPECT_EQ(Walk(0.5f, 1), (Events{"Exit zone<-walker", "Exit walker<-zone"}));
    EXPECT_EQ(Walk(0.5f, 3), Events{});
}

TEST_F(TriggerTest, DeactivationSendsNoExitAndReactivationEntersAgain) {
    SetUpZoneAndWalker(0.0f);
    EXPECT_EQ(Walk(0, 1), (Events{"Enter zone<-walker", "Enter walker<-zone"}));
    walker->gameObject().SetActive(false);
    EXPECT_EQ(Walk(0, 2), Events{});
    walker->gameObject().SetActive(true);
    EXPECT_EQ(Walk(0, 1), (Events{"Enter zone<-walker", "Enter walker<-zone"}));
    // Disabling the zone's collider alone: no exit either, enter when enabled again.
    zone->SetEnabled(false);
    EXPECT_EQ(Walk(0, 1), Events{});
    zone->SetEnabled(true);
    EXPECT_EQ(Walk(0, 1), (Events{"Enter zone<-walker", "Enter walker<-zone"}));
}

// Nothing dynamic here: the broadphase's boxes of moved colliders lag behind, and triggers must not.
TEST_F(TriggerTest, ZoneMovedByItsTransformMeetsAStillBodyInTheNextStep) {
    SetUpZoneAndWalker(6.0f);
    EXPECT_EQ(Walk(0, 2), Events{});
    zone->transform().SetPosition({4.6f, 0, 0});
    EXPECT_EQ(Walk(0, 1), (Events{"Enter zone<-walker", "Enter walker<-zone"}));
    zone->transform().SetPosition({10, 0, 0});
    EXPECT_EQ(Walk(0, 1), (Events{"Exit zone<-walker", "Exit walker<-zone"}));
    // Back by a move and a resize on one step: the zone's new size counts at once.
    zone->transform().SetPosition({8.2f, 0, 0});
    zone->size = Vector3(2, 2, 2) * 2.0f;
    EXPECT_EQ(Walk(0, 1), (Events{"Enter zone<-walker", "Enter walker<-zone"}));
}

TEST_F(TriggerTest, OnlyActiveEnabledComponentsAreCalled) {
    SetUpZoneAndWalker(0.0f);
    walker->gameObject().GetComponent<TriggerLog>()->SetEnabled(false);
    EXPECT_EQ(Walk(0, 2), (Events{"Enter zone<-walker", "Stay zone<-walker"}));
}

TEST_F(TriggerTest, NeedsABodyOrMotorOnOneSide) {
    auto* zone = Box("zone", Vector3::zero(), {2, 2, 2});
    zone->isTrigger = true;
    zone->gameObject().AddComponent<TriggerLog>()->out = &events;
    Box("staticBox", Vector3::zero(), {1, 1, 1});
    Sphere("bodyChild", {0, 0, 0.5f}, 0.2f);
    // A child collider of a body counts through its parent's body and names its own object.
    auto* parent = Make("parent", {0, 0, 0.5f});
    parent->AddComponent<Rigidbody>()->SetIsKinematic(true);
    w.world.FindGameObject("bodyChild")->transform().SetParent(&parent->transform());
    auto* motorObject = Make("motor", {0, 0, -1.2f});
    motorObject->AddComponent<CapsuleCollider>();
    motorObject->AddComponent<CharacterMotor>();
    w.Step();
    EXPECT_EQ(events, (Events{"Enter zone<-bodyChild", "Enter zone<-motor"}));
}

TEST_F(TriggerTest, IgnoredLayerPairsSendNothing) {
    SetUpZoneAndWalker(0.0f);
    zone->gameObject().SetLayer(4);
    walker->gameObject().SetLayer(9);
    Physics::IgnoreLayerCollision(9, 4);
    EXPECT_EQ(Walk(0, 2), Events{});
    Physics::IgnoreLayerCollision(4, 9, false);
    EXPECT_EQ(Walk(0, 1), (Events{"Enter zone<-walker", "Enter walker<-zone"}));
}

// Destroys its own object, or the other collider's, from inside a trigger call.
class Destroyer : public Component {
public:
    bool destroyOther = false;
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        ++calls;
        world().Destroy(destroyOther ? &other.gameObject() : &gameObject());
    }
    void OnTriggerStay(Collider&) override { ++calls; }
};

TEST_F(TriggerTest, DestroyedColliderMidContactIsNotCalledAgain) {
    SetUpZoneAndWalker(0.0f);
    // A second walker in the zone: the zone destroys each walker that enters, the first one from
    // its own call.
    auto* second = Box("second", {0.2f, 0, 0}, {1, 1, 1});
    second->gameObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* secondLog = second->gameObject().AddComponent<TriggerLog>();
    secondLog->out = &events;
    auto* destroyer = zone->gameObject().AddComponent<Destroyer>();
    destroyer->destroyOther = true;
    EXPECT_EQ(Walk(0, 1), (Events{"Enter zone<-walker", "Enter zone<-second"}));
    EXPECT_EQ(destroyer->calls, 2);
    EXPECT_EQ(Walk(0, 3), Events{});
    EXPECT_EQ(destroyer->calls, 2);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 2).size() == 1);
}

TEST_F(TriggerTest, TriggerDestroyingItselfFromItsCallback) {
    auto* zone = Box("zone", Vector3::zero(), {2, 2, 2});
    zone->isTrigger = true;
    zone->gameObject().AddComponent<Destroyer>();
    auto* log = zone->gameObject().AddComponent<TriggerLog>();
    log->out = &events;
    auto* ball = Sphere("ball", Vector3::zero(), 0.5f);
    ball->gameObject().AddComponent<Rigidbody>()->useGravity = false;
    ball->gameObject().AddComponent<TriggerLog>()->out = &events;
    w.Step(3);
    // The zone is gone after its first call: the log after it and the ball hear nothing more.
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 1).size(), 1u);
}

} // namespace
