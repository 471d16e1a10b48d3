/*
 * Gives physics tests a headless world, with the global physics state reset before and after each
 * test, and short helpers that create an object, place it, set its layer and attach a collider.
 * Sphere and Box both go through Make, so an object already has its position and layer when its
 * collider is added. Trigger calls are written to a vector that the test owns, so several logs can
 * share it and show the order of calls across objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace PhysicsTest {

// Records trigger calls as "Enter a<-b" (receiver's object, other collider's object).
class TriggerLog : public Engine::Component {
public:
    // Not owned: the vector must outlive the component. While this is null, calls are dropped.
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Engine::Collider& other) override { Add("Enter", other); }
    void OnTriggerStay(Engine::Collider& other) override { Add("Stay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Add("Exit", other); }

private:
    void Add(const char* what, Engine::Collider& other) {
        if (out) out->push_back(std::string(what) + " " + gameObject().name + "<-" + other.gameObject().name);
    }
};

// One fixed step per frame of 0.02 s.
class PhysicsFixture : public ::testing::Test {
protected:
    // The member w is built before this body runs and destroyed after the destructor's body, so
    // both resets happen while the world exists.
    PhysicsFixture() { Engine::Physics::ResetForTests(); }
    ~PhysicsFixture() override { Engine::Physics::ResetForTests(); }

    Engine::GameObject* Make(const std::string& name, Engine::Vector3 position, int layer = 0) {
        Engine::GameObject* o = w.world.CreateGameObject(name);
        o->transform().SetPosition(position);
        o->SetLayer(layer);
        return o;
    }
    Engine::SphereCollider* Sphere(const std::string& name, Engine::Vector3 position, float radius = 0.5f,
                                   int layer = 0) {
        auto* c = Make(name, position, layer)->AddComponent<Engine::SphereCollider>();
        c->radius = radius;
        return c;
    }
    Engine::BoxCollider* Box(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                             int layer = 0) {
        auto* c = Make(name, position, layer)->AddComponent<Engine::BoxCollider>();
        c->size = size;
        return c;
    }
    // Keeps the order of the input, so comparing the result with a list checks order as well as
    // content.
    std::vector<std::string> Names(const std::vector<Engine::Collider*>& colliders) {
        std::vector<std::string> names;
        for (auto* c : colliders) names.push_back(c->gameObject().name);
        return names;
    }

    TestSupport::HeadlessWorld w{0.02f};
};

} // namespace PhysicsTest
