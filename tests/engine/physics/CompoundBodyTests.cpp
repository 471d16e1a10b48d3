/*
 * Puts a trigger sphere and a solid box on one kinematic body and checks that they raise no
 * trigger events with each other, while both do with a separate zone. The one test runs once for
 * each Layout, which decides whether a shape sits on the body's own object or on a child of it.
 * TriggerLog components write what their objects receive into one shared list, and the test reads
 * that list before and after the zone appears.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;
using PhysicsTest::PhysicsFixture;
using PhysicsTest::TriggerLog;

namespace {

// Where the two overlapping colliders of one kinematic body sit: "trigger" is a trigger sphere,
// "solid" a box; "body" is the body's own object, "child" and "other child" objects below it.
struct Layout {
    const char* name;
    // False puts the shape on a child object of its own, so with both flags false the body's own
    // object carries no collider.
    bool triggerOnBody;
    bool solidOnBody;
};

class CompoundBodyTest : public PhysicsFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(CompoundBodyTest, TwoCollidersOfOneBodyNeverPairButBothPairWithAZone) {
    const Layout& layout = GetParam();
    std::vector<std::string> events;
    GameObject* bodyObject = Make("body", {0, 0, 0});
    bodyObject->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // Gives the object that carries a shape: the body itself, or a new child at the same place.
    // The shapes therefore overlap in every layout.
    auto holder = [&](bool onBody, const char* name) {
        if (onBody) return bodyObject;
        GameObject* child = Make(name, {0, 0, 0});
        child->transform().SetParent(&bodyObject->transform());
        return child;
    };
    GameObject* triggerObject = holder(layout.triggerOnBody, "child");
    GameObject* solidObject = holder(layout.solidOnBody, "other child");
    auto* trigger = triggerObject->AddComponent<SphereCollider>();
    trigger->radius = 1.0f;
    trigger->isTrigger = true;
    solidObject->AddComponent<BoxCollider>()->size = {1, 1, 1};
    triggerObject->AddComponent<TriggerLog>()->out = &events;
    // With both shapes on one object a single log is enough; a second would write each event
    // twice.
    if (solidObject != triggerObject) solidObject->AddComponent<TriggerLog>()->out = &events;

    for (int step = 0; step < 3; ++step) w.Step();
    EXPECT_EQ(events, std::vector<std::string>{});

    // The same colliders do meet a static trigger zone, from the first step on.
    auto* zone = Box("zone", {0, 0, 0.5f}, {0.5f, 0.5f, 0.5f});
    // The zone covers z from 0.25 to 0.75. The solid box reaches to 0.5 and the sphere to 1, so it
    // overlaps both.
    zone->isTrigger = true;
    w.Step();
    // The two names are equal when both shapes sit on the body's object; this check and the next
    // then look for the same entry.
    EXPECT_NE(std::find(events.begin(), events.end(), "Enter " + triggerObject->name + "<-zone"),
              events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Enter " + solidObject->name + "<-zone"), events.end());
    // Even after the zone has come, no event may name the body's other collider.
    for (const std::string& e : events) EXPECT_NE(e.find("<-zone"), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(Layouts, CompoundBodyTest,
                         ::testing::Values(Layout{"BothOnTheBodysObject", true, true},
                                           Layout{"TriggerOnTheBodySolidOnAChild", true, false},
                                           Layout{"SolidOnTheBodyTriggerOnAChild", false, true},
                                           Layout{"BothOnChildren", false, false}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             // GoogleTest makes this part of the test's name, so the layout names
                             // must be unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
