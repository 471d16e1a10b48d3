/*
 * Sets up a headless world in which farms, farmers, worshippers and animals can be run frame by
 * frame from a test. The FarmWorld constructor clears the process-wide statics, registers
 * component types, fills a central data asset with templates and then publishes it through The,
 * after which the Add helpers create configured objects in that world. Nothing moves by itself: a
 * test finishes the initialisation left to it and calls Tick, which updates the given actors
 * before the world's own frame. Because The, GameEvents, SaveController and others are shared by
 * the whole process, the destructor clears them again.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/ai/AIAnimal.h"
#include "game/ai/AnimalSpawner.h"
#include "game/ai/FollowerCreator.h"
#include "game/ai/RegisterBaseActorComponents.h"
#include "game/base/buildings/Building.h"
#include "game/base/buildings/RegisterBuildingComponents.h"
#include "game/base/character/RegisterPlayerComponents.h"
#include "game/base/farms/Farm.h"
#include "game/base/farms/FarmField.h"
#include "game/base/farms/RegisterFarmComponents.h"
#include "game/base/resources/RegisterResourceComponents.h"
#include "game/base/resources/ResourceDeposit.h"
#include "game/base/storages/RegisterStorageComponents.h"
#include "game/base/storages/AnimalStorage.h"
#include "game/base/storages/ResourceStorage.h"
#include "game/base/storages/Storage.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/IUpdatable.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/AnimalDatabase.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/RegisterPresentationComponents.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"
#include "game/progression/ObjectiveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIProgressDisplayManager.h"
#include "game/ui/WorldText.h"
#include "tests/support/HeadlessWorld.h"

namespace FarmTests {

// Counts its plays at a position instead of playing.
struct CountingSound : SoundEffect {
    // Mutable because Play3D is const in the SoundEffect interface and still has to count.
    mutable int plays = 0;
    mutable int stops = 0;
    // Holds the position of the latest play alone, so it means something once plays is above zero.
    mutable Engine::Vector3 lastAt;
    void Play3D(Engine::Vector3 position, float) const override {
        ++plays;
        lastAt = position;
    }
};

// A headless world with the base's types and a central data asset holding follower bodies (each
// with an animator, team textures and a carried stack), farmer, worshipper and animal templates
// walking straight at 3 m/s, animal kinds and display models of wood, stone and pumpkins. Actors
// are ticked by the test itself (there is no scene manager), one frame per tick.
class FarmWorld {
public:
    // `bodies` is the number of farmer body templates and `frameDelta` the seconds per frame that
    // Tick passes to the actors. With 0 bodies the farmerVisuals list stays empty.
    explicit FarmWorld(int bodies = 2, float frameDelta = 1.0f / 60.0f) : w(frameDelta) {
        // The default frame of 1/60 s, about 0.0167 s, is shorter than this fixed step, so a test
        // can't count on one physics step per frame.
        Engine::Time::SetFixedDeltaTime(0.02f);
        // The resets come before anything is registered or created, as these statics outlive a
        // single test and would carry saves, event handlers or pointers over from the one before.
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
        GameTime::ResetForTests();
        PoolManager::ResetForTests();
        The::ResetForTests();
        ObjectiveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        WorldText::ResetForTests();
        FollowerCreator::ResetForTests();
        UIProgressDisplayManager::ResetForTests();
        Engine::Physics::ResetForTests();
        // The templates below name their components by string, so a type used there has to be
        // registered under that same name before an object is made from it.
        Engine::RegisterPhysicsComponents(w.registry());
        Engine::RegisterRenderComponents(w.registry());
        Engine::RegisterAnimationComponents(w.registry());
        Engine::RegisterNavComponents(w.registry());
        RegisterPlayerComponents(w.registry());
        RegisterPresentationComponents(w.registry());
        w.registry().Register<GameResources>("GameResources");
        RegisterResourceComponents(w.registry());
        RegisterBuildingComponents(w.registry());
        RegisterStorageComponents(w.registry());
        RegisterFarmComponents(w.registry());
        RegisterBaseActorComponents(w.registry());

        central = std::make_shared<GameResourcesData>();
        // Ids run "bodies/0", "bodies/1" and so on, in the order of farmerVisuals, so a visual's
        // index in the list is also the number in its template's name.
        for (int i = 0; i < bodies; ++i) central->farmerVisuals.push_back(AddBody("bodies/" + std::to_string(i), true));
        // A ref path starts with the root's name and goes on with child ids, not child names:
        // "Farmer/idle" finds the child whose name is "IdleFx". That child starts inactive.
        central->farmerPrefab = w.world.templates().Add("farmer", nlohmann::json::parse(R"({
            "name": "Farmer",
            "components": [ { "type": "Character" },
                            { "type": "StraightPathAgent", "fields": { "maxSpeed": 3 } },
                            { "type": "AIFarmer", "fields": { "idleFx": { "ref": "Farmer/idle" } } },
                            { "type": "FarmerBehaviourTree" } ],
            "children": [ { "id": "idle", "name": "IdleFx", "active": false } ] })"));
        central->worshipperPrefab = w.world.templates().Add("worshipper", nlohmann::json::parse(R"({
            "name": "Worshipper",
            "components": [ { "type": "Character" },
                            { "type": "StraightPathAgent", "fields": { "maxSpeed": 3 } },
                            { "type": "AIWorshipper" } ] })"));
        // The enum's number serves both as the end of the template id and as the lootType field,
        // so the id and the resource shown stay in step.
        for (Resource::Type type : {Resource::Type::Wood, Resource::Type::Stone, Resource::Type::Pumpkin}) {
            central->resourceVisualMap[type] = w.world.templates().Add(
                "visuals/" + std::to_string(static_cast<int>(type)),
                {{"name", "Visual"},
                 {"components", {{{"type", "ResourceVisual"}, {"fields", {{"lootType", static_cast<int>(type)}}}}}}});
        }
        animals = std::make_shared<AnimalDatabase>();
        // The prefab has just an empty "visual" child, to which visualParent points. The model is
        // a separate template, given per kind through visualPrefab below.
        animals->animalPrefab = w.world.templates().Add("animal", nlohmann::json::parse(R"({
            "name": "Animal", "layer": 10,
            "components": [ { "type": "SphereCollider", "fields": { "radius": 0.4 } },
                            { "type": "StraightPathAgent", "fields": { "maxSpeed": 3 } },
                            { "type": "AIAnimal", "fields": { "visualParent": { "ref": "Animal/visual" } } },
                            { "type": "AnimalBehaviourTree" } ],
            "children": [ { "id": "visual", "name": "Visual" } ] })"));
        const Engine::TemplateRef model = w.world.templates().Add(
            "models/animal", nlohmann::json::parse(R"({ "name": "Model", "components": [ { "type": "Animator" } ] })"));
        // The kinds differ in the speak text alone, which ends in the kind's number. They share
        // one model, a respawn time of 3 s and an idle time of 2 s, so timing checks hold for each
        // of them.
        for (AIAnimal::Type kind : {AIAnimal::Type::Chicken, AIAnimal::Type::Pig, AIAnimal::Type::Sheep}) {
            AnimalData data;
            data.speak = "Speak" + std::to_string(static_cast<int>(kind));
            data.respawnTime = 3.0f;
            data.timeToIdle = 2.0f;
            data.visualPrefab = model;
            animals->data[kind] = data;
        }
        central->animals = animals;

        sounds = std::make_shared<Sounds>();
        // Kept in members under their concrete type, since the Sounds asset shows them as plain
        // sound effects and a test has to read the counters.
        rain = std::make_shared<CountingSound>();
        ritual = std::make_shared<CountingSound>();
        sounds->rainCloudNew = rain;
        sounds->krakenStatueRitualLoopNew = ritual;
        // Set after The::ResetForTests above, so the reset can't take it away again.
        The::Sounds = sounds;

        PoolManager::Initialize();
        // Comes last, when the central data is complete, so that whatever reads The::Resources
        // finds the templates and animals in place.
        MakeResources();
    }

    // A destructor's body runs before the members are destroyed, so the statics that point into
    // this world are cleared while its objects still exist. GameTime, PoolManager and Physics are
    // reset by the next constructor instead.
    ~FarmWorld() {
        The::ResetForTests();
        ObjectiveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
        WorldText::ResetForTests();
        FollowerCreator::ResetForTests();
        UIProgressDisplayManager::ResetForTests();
        // The path stays empty unless EnterScene ran, and then there is no directory to remove.
        if (!contentDir.empty()) std::filesystem::remove_all(contentDir);
    }

    // A body template with a skinned mesh; the carried stack is a child named "Stack".
    Engine::TemplateRef AddBody(const std::string& id, bool withStack) {
        // The name and the animator's ref in this literal are placeholders, replaced by the id
        // just below.
        nlohmann::json body = nlohmann::json::parse(R"({ "name": "Body",
            "components": [ { "type": "Animator" },
                            { "type": "CharacterBody", "fields": { "animator": { "ref": "Body" },
                                                                   "teamColors": [ "Team0", "Team1" ] } } ] })");
        // Both must change together, because the ref is looked up by the root's name. The index 1
        // relies on CharacterBody being second in the component list above.
        body["name"] = id;
        body["components"][1]["fields"]["animator"]["ref"] = id;
        // The outermost braces make an array with one object in it, which is what lets the stack
        // be appended with push_back.
        body["children"] = {{{"id", "mesh"}, {"name", "Mesh"}, {"components", {{{"type", "SkinnedMeshRenderer"}}}}}};
        if (withStack)
            body["children"].push_back(
                {{"id", "stack"}, {"name", "Stack"}, {"components", {{{"type", "CharacterResourceHolder"}}}}});
        return w.world.templates().Add(id, body);
    }

    // Replaces the scene by an empty one of that name; the central data survives it.
    void EnterScene(const std::string& name) {
        // Asks the test framework for the running test, so this has to be called from inside a
        // test: outside one, current_test_info() is null.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain slashes, which would make nested directories:
        // "Grows/0" becomes "Grows_0".
        std::replace(test.begin(), test.end(), '/', '_');
        // Process id and test name keep tests that run in parallel out of each other's directory.
        // A second call in the same test gets the same directory and adds its scene file to it.
        contentDir = std::filesystem::temp_directory_path() /
                     ("bonehold-farms-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::create_directories(contentDir / "scenes");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the scene is loaded.
        std::ofstream(contentDir / "scenes" / (name + ".json")) << R"({"objects": []})";
        w.world.SetContentDirectory(contentDir.string());
        // Must come before the load, which replaces the scene's objects, or The::Resources would
        // be left pointing to a destroyed one.
        w.world.DontDestroyOnLoad(&The::Resources->gameObject());
        // ASSERT_TRUE needs a function returning void and leaves just this one when it fails; the
        // calling test goes on to its next line.
        ASSERT_TRUE(w.world.scenes().LoadSceneNow(name));
    }

    template <class T> T* Add(const std::string& name, Engine::Transform* parent = nullptr) {
        return w.world.CreateGameObject(name, parent)->AddComponent<T>();
    }

    // A building of `type` whose saved level is `level`; not yet initialised.
    Building* AddBuilding(const std::string& name, Building::Type type, int32_t elementIndex, int32_t level,
                          Engine::Transform* parent = nullptr) {
        // The level is stored under the element index before the building exists, so a later Init
        // can find it. Two buildings given the same index share one saved level.
        SaveController::Base().GetBuildingSave(elementIndex).lvl = level;
        auto* building = Add<Building>(name, parent);
        building->type = type;
        building->elementIndex = elementIndex;
        return building;
    }

    // A deposit throwing `units` units of `type` per hit, depleted after `hits` hits.
    ResourceDeposit* AddDeposit(const std::string& name, Engine::Transform* parent, Engine::Vector3 at, int hits = 1,
                                int units = 1, Resource::Type type = Resource::Type::Pumpkin) {
        GatherableData kind;
        kind.requiredToolType = ToolType::Sickle;
        kind.lootType = type;
        // A hit throws one stack holding all its units: `units` = 3 means one stack of three, not
        // three stacks. With `hits` = 2 the deposit is set up to give 6 units in total.
        kind.lootStacksPerHit = 1;
        kind.amountPerStack = units;
        kind.totalHitCount = hits;
        auto* deposit = Add<ResourceDeposit>(name, parent);
        // Each deposit gets its own copy of the data, so deposits with different hits or units can
        // stand side by side.
        deposit->data = std::make_shared<const GatherableData>(kind);
        deposit->transform().SetPosition(at);
        return deposit;
    }

    AnimalSpawner* AddSpawner(const std::string& name, Engine::Transform* parent, Engine::Vector3 at,
                              AIAnimal::Type kind = AIAnimal::Type::Chicken) {
        auto* spawner = Add<AnimalSpawner>(name, parent);
        // The constructor filled animals->data for Chicken, Pig and Sheep, so the kind should be
        // one of these.
        spawner->animalType = kind;
        spawner->transform().SetPosition(at);
        return spawner;
    }

    // A farm building at level `level` with its field (one object per group under it), a storage and
    // farm data of the given levels; Init is left to the test.
    struct FarmSetup {
        // These pointers are borrowed from the world and hold as long as the objects they name, so
        // a setup must not outlive its FarmWorld.
        Building* fieldBuilding = nullptr;
        Building* building = nullptr;
        FarmField* field = nullptr;
        Farm* farm = nullptr;
        Storage* storage = nullptr;
    };
    template <class StorageType = ResourceStorage>
    FarmSetup AddFarm(Resource::Type type, int32_t level, std::vector<FarmLevelInfo> levels, int groups = 1) {
        // Both buildings get the same level. The element indices 1, 300 and 3001 are fixed, so a
        // second call in one test makes buildings that share their saved entries with the first.
        FarmSetup s;
        Building* fieldBuilding = AddBuilding("Field", Building::Type::PumpkinField, 1, level);
        s.fieldBuilding = fieldBuilding;
        s.field = fieldBuilding->gameObject().AddComponent<FarmField>();
        for (int i = 0; i < groups; ++i) {
            Engine::GameObject* group =
                w.world.CreateGameObject("Group" + std::to_string(i), &fieldBuilding->transform());
            // Adds one level entry holding exactly one object per round, so `groups` = 3 gives
            // entries 0 to 2. Group() relies on this shape.
            s.field->farmablesPerLevel.push_back({{Engine::Ref<Engine::GameObject>(group)}});
        }
        // Called once the saved level and the field's groups are in place, so the building starts
        // with both. Unlike the farm, the two buildings are initialised here.
        fieldBuilding->Init();
        s.building = AddBuilding("FarmBuilding", Building::Type::PumpkinFarm, 300, level);
        s.building->Init();
        auto farmData = std::make_shared<FarmData>();
        farmData->farmLevelInfos = std::move(levels);
        s.farm = Add<Farm>("Farm", &s.building->transform());
        s.farm->resourceType = type;
        s.farm->data = farmData;
        s.farm->building = s.building;
        s.farm->field = s.field;
        // StorageType has to derive from Storage, as the pointer is kept as a plain Storage in the
        // setup and in the farm.
        s.storage = Add<StorageType>("Storage", &s.building->transform());
        s.storage->elementIndex = 3001;
        s.storage->storageType = type;
        // Ten units from the origin: at the templates' 3 m/s a straight walk from there takes
        // about 3.3 s, or 200 frames of 1/60 s. Tests that wait for a delivery need at least that
        // many ticks.
        s.storage->transform().SetPosition({0.0f, 0.0f, -10.0f});
        s.farm->resourceStorage = s.storage;
        // The member follows the latest call, so with two farms it names the second one's spawn
        // point.
        spawnPoint = w.world.CreateGameObject("SpawnPoint", &s.building->transform());
        s.farm->farmerSpawnPoint = &spawnPoint->transform();
        return s;
    }

    Engine::GameObject* Group(const FarmSetup& s, int index) const {
        // The index isn't checked and must lie between 0 and the `groups` given to AddFarm, less
        // one.
        return s.field->farmablesPerLevel[static_cast<size_t>(index)].farmableObjects[0].Get();
    }

    // One frame: every given actor's game update, then the world's frame (agents, tweens, routines).
    void Tick(std::vector<IUpdatable*> actors, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Actors go first, in the order given, so a destination they set is there when the
            // agents move in the same frame. An empty list steps the world alone, and null entries
            // are not allowed.
            for (IUpdatable* actor : actors) actor->GameUpdate(w.frameDelta);
            w.Step();
        }
    }

    // Declared first, so it is ready before the constructor's body uses it and is destroyed after
    // the members below.
    TestSupport::HeadlessWorld w;
    std::shared_ptr<GameResourcesData> central;
    std::shared_ptr<AnimalDatabase> animals;
    std::shared_ptr<Sounds> sounds;
    std::shared_ptr<CountingSound> rain;
    std::shared_ptr<CountingSound> ritual;
    Engine::GameObject* spawnPoint = nullptr;
    std::filesystem::path contentDir;

private:
    void MakeResources() {
        auto* resources = Add<GameResources>("Resources");
        // The data is attached before the component is published, so no reader of The::Resources
        // sees it without a database.
        resources->database = central;
        The::Resources = resources;
    }
};

} // namespace FarmTests
