/*
 * Provides a character template and a small headless world for tests of the player character.
 * PlayerWorld clears the statics, registers the component types and publishes a scene manager with
 * an empty Init through The; the test then adds the template or its own objects to the world and
 * steps it.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/camera/RegisterCameraComponents.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "game/base/controls/Controls.h"
#include "game/base/character/RegisterPlayerComponents.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/foundation/core/The.h"
#include "tests/support/HeadlessWorld.h"

namespace PlayerTests {

class TestSceneManager : public CoreSceneManager {
public:
    // The empty override keeps the base class's start-up from running, so the manager is merely
    // there to be found.
    void Init() override {}
};

// A player-character template: capsule, motor, body with an animator and a tool holder bone.
inline nlohmann::json CharacterTemplate(float moveSpeed = 5.0f) {
    // The speed is spliced between two raw literals: 5 is written as 5.000000, which is still a
    // valid JSON number.
    return nlohmann::json::parse(R"({
      "name": "PlayerCharacter", "layer": 9,
      "components": [
        { "type": "CapsuleCollider", "fields": { "radius": 0.5, "height": 2, "center": [0, 1, 0] } },
        { "type": "CharacterMotor", "fields": { "maxStableMoveSpeed": )" +
                                 std::to_string(moveSpeed) + R"( } },
        { "type": "PlayerCharacter" } ],
      "children": [ { "id": "body", "name": "Body",
        "components": [ { "type": "Animator" },
          { "type": "CharacterBody", "fields": { "animator": { "ref": "PlayerCharacter/body" },
            "boneMap": { "18": { "ref": "PlayerCharacter/body/holder" } } } } ],
        "children": [ { "id": "holder", "name": "ToolHolder" } ] } ] })");
}

// Registers the types, makes the scene manager current and resets the statics the player reads.
class PlayerWorld {
public:
    explicit PlayerWorld(float frameDelta) : w(frameDelta) {
        The::ResetForTests();
        Controls::ResetForTests();
        Engine::Physics::ResetForTests();
        Engine::RegisterPhysicsComponents(w.registry());
        Engine::RegisterAnimationComponents(w.registry());
        Engine::RegisterRenderComponents(w.registry());
        Engine::RegisterCameraComponents(w.registry());
        RegisterPlayerComponents(w.registry());
        manager = w.world.CreateGameObject("Manager")->AddComponent<TestSceneManager>();
        The::CoreSceneManager = manager;
    }
    // Runs while the world still exists, so The lets go of the manager before it is destroyed.
    ~PlayerWorld() {
        The::ResetForTests();
        Controls::ResetForTests();
    }

    TestSupport::HeadlessWorld w;
    TestSceneManager* manager = nullptr;
};

} // namespace PlayerTests
