/*
 * Gives resource tests a fixture with a player that can gather and pick up, and counters for what
 * it is credited with. SetUp clears the statics, registers the types, builds the tool and loot
 * data and loads the player. AddDeposit then places deposits through the same scene loader.
 * Amounts come back through the GameEvents handler that fills claims and claimed. There is no
 * TearDown, so each test relies on its own SetUp to clear what the one before left in the statics.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/time/Time.h"
#include "game/base/character/Character.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/resources/Gatherer.h"
#include "game/base/resources/Picker.h"
#include "game/base/resources/PickupObject.h"
#include "game/base/resources/RegisterResourceComponents.h"
#include "game/base/resources/ResourceDeposit.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/core/The.h"
#include "game/publisher/HalvaneManager.h"
#include "tests/support/HeadlessWorld.h"

// A headless world at 0.02 s per frame (one physics step each) with the resource types registered,
// an axe and a pickaxe (0.5 s, 90 degrees), a wood loot template and a player character facing +z.
class ResourceTestScene : public ::testing::Test {
protected:
    // Unix time in seconds. A fixed value means that what is read from the device clock doesn't
    // depend on the day the tests run.
    static constexpr double Clock = 1'700'000'000.0;

    void SetUp() override {
        GameEvents::ResetForTests();
        GameTime::ResetForTests();
        SaveController::ResetForTests();
        PoolManager::ResetForTests();
        The::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        Engine::Physics::ResetForTests();
        Engine::Time::SetDeviceClockUnix(Clock);

        // Registration has to come before the load below, which creates components by these names.
        Engine::RegisterPhysicsComponents(w.registry());
        w.registry().Register<Character>("Character");
        w.registry().Register<CharacterBody>("CharacterBody");
        w.registry().Register<GameResources>("GameResources");
        RegisterResourceComponents(w.registry());

        auto central = std::make_shared<GameResourcesData>();
        central->tools.push_back(Tool(ToolType::Axe));
        central->tools.push_back(Tool(ToolType::Pickaxe));
        // The 3 is the resource type's number as written into the template's lootType; it has to
        // change if the enum is reordered.
        central->loot.push_back(w.world.templates().Add("loot/wood", LootTemplate(3)));
        data = central;

        PoolManager::Initialize();
        auto roots = w.Load(R"({ "objects": [
            { "id": "resources", "name": "Resources", "components": [ { "type": "GameResources" } ] },
            { "id": "player", "name": "Player", "layer": 9,
              "components": [ { "type": "Character" }, { "type": "Picker" }, { "type": "Gatherer" } ],
              "children": [ { "id": "body", "name": "Body", "components": [ { "type": "CharacterBody" } ] } ] }
        ] })");
        // Roots come back in the order of the objects above: 0 is the resources object, 1 the
        // player. A new object belongs at the end, or these indices must move.
        roots[0]->GetComponent<GameResources>()->database = data;
        The::Resources = roots[0]->GetComponent<GameResources>();
        player = roots[1]->GetComponent<Character>();
        // Called after The::Resources is set, so the tools are within reach, and before the
        // gatherer and picker are asked for through the character.
        player->Setup();
        gatherer = player->GetCharacterComponent<Gatherer>();
        picker = player->GetCharacterComponent<Picker>();
        // Counts the calls and sums the amounts over all resource types: two events of 4 units
        // leave claims at 2 and claimed at 8.
        changes = GameEvents::OnResourceAmountChangedBy.Add([this](Resource::Type, int amount) {
            claims += 1;
            claimed += amount;
        });
    }

    static Engine::AssetRef<ToolData> Tool(ToolType type) {
        auto tool = std::make_shared<ToolData>();
        tool->toolType = type;
        // At 0.02 s per frame this is 25 frames between hits.
        tool->gatherInterval = 0.5f;
        tool->gatherArc = 90.0f;
        return tool;
    }

    static nlohmann::json LootTemplate(int type) {
        // The type's number is spliced in between the two literals, so it has to be the enum's
        // integer and not its name.
        return nlohmann::json::parse(R"({ "id": "loot", "name": "Loot", "components": [
            { "type": "Rigidbody" }, { "type": "SphereCollider", "fields": { "radius": 0.2 } },
            { "type": "Loot", "fields": { "lootType": )" +
                                     std::to_string(type) + R"(,
              "flySpeedCurve": { "curve": [[0, 0, 1, 1], [1, 1, 1, 1]] } } } ] })");
    }

    // A deposit of `hits` hits giving `stacks` stacks of `amount` of `type` per hit, needing `tool`.
    ResourceDeposit* AddDeposit(const std::string& id, Engine::Vector3 at, int hits = 3, int stacks = 2,
                                int amount = 4, ToolType tool = ToolType::Axe,
                                Resource::Type type = Resource::Type::Wood) {
        // The total is hits times stacks times amount: the defaults 3, 2 and 4 make 24 units, 8
        // per hit.
        GatherableData kind;
        kind.requiredToolType = tool;
        kind.lootType = type;
        kind.lootStacksPerHit = stacks;
        kind.amountPerStack = amount;
        kind.totalHitCount = hits;
        // Stored before the scene is loaded, because the scene names it by this key. Ids must
        // differ within a test, or two deposits would claim the same key.
        w.world.assets().Add("gatherables/" + id, kind);
        nlohmann::json scene = {{"objects",
                                 {{{"id", id},
                                   {"name", id},
                                   {"layer", 6},
                                   {"transform", {{"position", {at.x, at.y, at.z}}}},
                                   {"components",
                                    {{{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}},
                                     {{"type", "ResourceDeposit"},
                                      {"fields", {{"data", {{"asset", "gatherables/" + id}}}}}}}}}}}};
        // The scene holds a single object, so its deposit is at index 0.
        return w.Load(scene.dump())[0]->GetComponent<ResourceDeposit>();
    }

    TestSupport::HeadlessWorld w{0.02f};
    std::shared_ptr<GameResourcesData> data;
    Character* player = nullptr;
    Gatherer* gatherer = nullptr;
    Picker* picker = nullptr;
    // Not a count: it keeps what Add returned for the handler above.
    int changes = 0;
    int claims = 0;
    int claimed = 0;
};
