/*
 * Builds a headless world for tests of storages, buildings and altars, with a player who can carry
 * things to them. The StorageWorld constructor clears the statics, registers the types, publishes
 * the central data and the base manager through The, and then loads and sets up a character. Tests
 * add components with Add, hand animals or resources to the picker and step the world. A test that
 * needs a real BasePlayer calls UsePlayerWithPicker, which makes a second character beside the
 * first.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/time/Time.h"
#include "game/base/altars/RegisterAltarComponents.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/buildings/RegisterBuildingComponents.h"
#include "game/base/character/Character.h"
#include "game/base/character/BasePlayer.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/character/RegisterPlayerComponents.h"
#include "game/base/resources/Picker.h"
#include "game/base/resources/PickupObject.h"
#include "game/base/resources/RegisterResourceComponents.h"
#include "game/base/storages/RegisterStorageComponents.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/ObjectiveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/WorldText.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/game/PlayerTestScene.h"

namespace StorageTests {

// A carried animal of one kind, as the animals will be.
class TestAnimal : public PickupObject {
public:
    Kind kind = 1;
    int stored = 0;
    int consumed = 0;
    // Reports the field, so a test can change an animal's kind by assignment.
    Kind GetPickableType() override { return kind; }
    // Counts without calling the base class, while OnConsume below counts and then also runs the
    // base behaviour.
    void OnStore() override { ++stored; }
    void OnConsume() override {
        ++consumed;
        PickupObject::OnConsume();
    }
};

// A headless world with the base's component types, display templates for Bone, Gold, Mushroom
// and Flames, a pool holder, a base manager and a player character with a picker on layer 9.
class StorageWorld {
public:
    explicit StorageWorld(float frameDelta = 1.0f / 60.0f) : w(frameDelta) {
        Engine::Time::SetFixedDeltaTime(0.02f);
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
        PoolManager::ResetForTests();
        The::ResetForTests();
        ObjectiveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        WorldText::ResetForTests();
        Engine::Physics::ResetForTests();
        Engine::RegisterPhysicsComponents(w.registry());
        Engine::RegisterRenderComponents(w.registry());
        Engine::RegisterAnimationComponents(w.registry());
        RegisterPlayerComponents(w.registry());
        w.registry().Register<GameResources>("GameResources");
        // Registered by name too, so that a scene or template in JSON can use it.
        w.registry().Register<TestAnimal>("TestAnimal");
        RegisterResourceComponents(w.registry());
        RegisterBuildingComponents(w.registry());
        RegisterStorageComponents(w.registry());
        RegisterAltarComponents(w.registry());

        central = std::make_shared<GameResourcesData>();
        // The templates are alike and differ in id alone, so the type of a visual is known from
        // its key in resourceVisualMap and not from the template itself.
        for (Resource::Type type : {Resource::Type::Bone, Resource::Type::Gold, Resource::Type::Mushroom,
                                    Resource::Type::Flames}) {
            const std::string id = "visuals/" + std::to_string(static_cast<int>(type));
            central->resourceVisualMap[type] = w.world.templates().Add(
                id, nlohmann::json::parse(R"({ "name": "Visual", "components": [ { "type": "ResourceVisual" } ] })"));
        }
        PoolManager::Initialize();
        Engine::GameObject* resources = w.world.CreateGameObject("Resources");
        auto* gameResources = resources->AddComponent<GameResources>();
        // Attached before the component is published, so The::Resources is not seen without its
        // data.
        gameResources->database = central;
        The::Resources = gameResources;

        base = w.world.CreateGameObject("Base")->AddComponent<BaseManager>();
        // Published before the player is loaded and set up, so that code running then can already
        // reach it.
        The::BaseManager = base;

        auto roots = w.Load(R"({ "objects": [
            { "id": "player", "name": "Player", "layer": 9,
              "components": [ { "type": "SphereCollider", "fields": { "radius": 0.5 } }, { "type": "Character" },
                              { "type": "Picker" } ],
              "children": [ { "id": "body", "name": "Body", "components": [ { "type": "CharacterBody" } ] } ] }
        ] })");
        character = roots[0]->GetComponent<Character>();
        // Has to run before the picker is asked for through the character.
        character->Setup();
        picker = character->GetCharacterComponent<Picker>();
        // The player's sphere, held as a plain collider, for tests that pass the collider entering
        // a storage's zone.
        collector = roots[0]->GetComponent<Engine::Collider>();
    }
    // Clears the statics while the world is still alive, since The holds plain pointers to objects
    // in it.
    ~StorageWorld() {
        The::ResetForTests();
        ObjectiveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
        WorldText::ResetForTests();
    }

    // A component of type T on a new object under `parent` (the scene root when null).
    template <class T> T* Add(const std::string& name, Engine::Transform* parent = nullptr) {
        return w.world.CreateGameObject(name, parent)->AddComponent<T>();
    }

    // The scene's player with a character that carries a picker; its picker.
    Picker* UsePlayerWithPicker() {
        nlohmann::json character = PlayerTests::CharacterTemplate();
        // Added before the template is stored, so the character made from it has a picker from the
        // start.
        character["components"].push_back({{"type", "Picker"}});
        w.world.templates().Add("character", character);
        auto* player = Add<BasePlayer>("Player");
        // Set before the character is created, so that code run by SetCharacter can already find
        // the player.
        The::Player = player;
        player->SetCharacter(w.world.templates().Get("character"));
        // This picker belongs to the new player and is not the `picker` member, which stays with
        // the character loaded by the constructor.
        return player->GetCharacter()->GetCharacterComponent<Picker>();
    }

    TestAnimal* AddAnimal(int kind) {
        auto* animal = Add<TestAnimal>("Animal");
        // Replaces the default kind of 1. The assignment comes after the component is created, so
        // the new kind counts from here on.
        animal->kind = kind;
        return animal;
    }

    TestSupport::HeadlessWorld w;
    std::shared_ptr<GameResourcesData> central;
    BaseManager* base = nullptr;
    Character* character = nullptr;
    Picker* picker = nullptr;
    Engine::Collider* collector = nullptr;
};

} // namespace StorageTests
