/*
 * Checks that physics settings arrive from JSON: ignored layer pairs through
 * Physics::LoadSettings, and collider, body and motor fields through a scene loaded into the
 * headless world. The layer pairs are global state, so the tests count on the fixture's reset to
 * start with no pair ignored.
 */
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

using SettingsTest = PhysicsFixture;

TEST_F(SettingsTest, LayerMatrixIsSymmetricAndLoadsFromProjectSettings) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
    std::string error;
    // The pair is given as [9, 10] and read back as (10, 9), so one entry covers both orders. A
    // layer may also be paired with itself, as [3, 3] is.
    EXPECT_TRUE(Physics::LoadSettings(
        nlohmann::json::parse(R"({"ignoreLayerCollisions": [[9, 10], [3, 3]]})"), &error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 3));
    Physics::IgnoreLayerCollision(10, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
    // The key is optional, and so is the error pointer.
    EXPECT_TRUE(Physics::LoadSettings(nlohmann::json::object()));
}

TEST_F(SettingsTest, BadSettingsAreReportedAndGoodEntriesKept) {
    const char* bad[] = {R"([])", R"({"ignoreLayerCollisions": 5})"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(Physics::LoadSettings(nlohmann::json::parse(text), &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    // Loading goes on past a bad entry: the message names both index 0 (layer 32) and index 2 (a
    // string), and the valid pair at index 3 is applied although the call returns false.
    EXPECT_FALSE(Physics::LoadSettings(
        nlohmann::json::parse(R"({"ignoreLayerCollisions": [[1, 32], [2], "x", [4, 5]]})"), &error));
    EXPECT_NE(error.find("[0]"), std::string::npos);
    EXPECT_NE(error.find("[2]"), std::string::npos);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 5));
}

TEST_F(SettingsTest, SceneFilesSetComponentFields) {
    // The scene names components by type string, so the types are registered before Load.
    RegisterPhysicsComponents(w.registry());
    auto objects = w.Load(R"({"objects": [
        {"name": "crate", "layer": 10, "components": [
            {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": true}},
            {"type": "Rigidbody",
             "fields": {"mass": 3, "isKinematic": true, "useGravity": false, "drag": 1}}]},
        {"name": "ball", "components": [{"type": "SphereCollider", "fields": {"radius": 2}}]},
        {"name": "hero", "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "direction": 1}},
            {"type": "CharacterMotor", "fields": {"maxStableMoveSpeed": 9}}]}
    ]})");
    ASSERT_EQ(objects.size(), 3u);
    auto* box = objects[0]->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vector3(2, 2, 2));
    EXPECT_EQ(box->layer(), 10);
    auto* body = objects[0]->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->mass, 3);
    EXPECT_FALSE(body->useGravity);
    // The scene lists the collider before the Rigidbody, so the link must not depend on the body
    // being added first.
    EXPECT_EQ(box->attachedRigidbody(), body);
    EXPECT_EQ(objects[1]->GetComponent<SphereCollider>()->radius, 2);
    EXPECT_EQ(objects[1]->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(objects[2]->GetComponent<CapsuleCollider>()->height, 1.8f);
    EXPECT_EQ(objects[2]->GetComponent<CharacterMotor>()->maxStableMoveSpeed, 9);
    // The box is centred at y = 1 with height 2, so it spans y 0 to 2 around the probe. The ball
    // of radius 2 reaches the probe too, and only the mask for layer 10 keeps the count at 1.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.1f, LayerMask::GetMask({10})).size(), 1u);
}

} // namespace
