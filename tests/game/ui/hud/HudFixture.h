/*
 * Gives HUD tests a scene with a known starting state. Set-up clears the static state of the HUD
 * and its helpers, then publishes a GameResources component backed by a data asset that the tests
 * fill with templates. Since the same static state is cleared again after the scene objects are
 * destroyed, a test meets neither an earlier test's pools nor its progress bars. Derived fixtures
 * call this set-up first and add their templates to the database afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/controls/Controls.h"
#include "game/combat/CombatInstance.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/SpriteAtlas.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UILevelXpBar.h"
#include "game/ui/UIProgressDisplayManager.h"
#include "game/ui/WorldText.h"
#include "tests/game/ui/core/UITestScene.h"

namespace HudTests {

// The base scene's interface with a central data asset whose templates the test adds, and the HUD's
// static state reset around each test.
class HudTest : public UITests::UITest {
protected:
    // The frame counts in the tests rest on this default: at 1/60 s a frame, 45 steps make 0.75 s.
    explicit HudTest(float frameDelta = 1.0f / 60.0f) : UITest(frameDelta) {}

    void SetUp() override {
        UITest::SetUp();
        ResetStatics();
        // A fixed seed makes random choices, such as the scatter of flying icons, repeat from run
        // to run.
        Engine::Random::InitState(3);
        PoolManager::Initialize();
        database = std::make_shared<GameResourcesData>();
        w.world.assets().Add<SpriteAtlas>(
            "sprite_atlases/resources_atlas",
            SpriteAtlas{{"ResourceIcons_Gold", "ResourceIcons_Wood", "ResourceIcons_Stone"}});
        resources = w.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        // The database is assigned before Awake, and The::Resources is set before Build, so both
        // are in place for whatever those calls create or look up.
        resources->database = database;
        resources->Awake();
        The::Resources = resources;
        Build();
    }
    void TearDown() override {
        // Objects go before the reset, so anything they still do to the static state while being
        // destroyed is cleared as well.
        w.world.DestroySceneObjects();
        ResetStatics();
        UITest::TearDown();
    }
    static void ResetStatics() {
        GameEvents::ResetForTests();
        PoolManager::ResetForTests();
        CombatInstance::ResetForTests();
        Controls::ResetForTests();
        GameResources::ResetForTests();
        WorldText::ResetForTests();
        UIInventory::ResetForTests();
        UILevelXpBar::ResetForTests();
        UIProgressDisplayManager::ResetForTests();
    }

    // Malformed JSON, a missing "objects" key or an empty list throws here, which fails the test
    // at its set-up. Objects after the first are ignored.
    Engine::TemplateRef AddTemplate(const std::string& id, const std::string& json) {
        // Written as a template file ({"objects": [root]}); the library keeps the root.
        return w.world.templates().Add(id, nlohmann::json::parse(json).at("objects").at(0));
    }

    // A label on an object of its own, awake.
    Engine::Text* NewText(const std::string& name, Engine::Transform* parent = nullptr) {
        Engine::GameObject* object = w.world.CreateGameObject(name, parent);
        Engine::RectTransform::Ensure(*object);
        return object->AddComponent<Engine::Text>();
    }

    // Matches by substring over the whole log so far, so a result of 1 also proves that a warning
    // was not repeated.
    int Warnings(const std::string& text) const {
        int count = 0;
        for (const auto& e : w.log->entries)
            if (e.level == Engine::LogLevel::Warning && e.message.find(text) != std::string::npos) ++count;
        return count;
    }

    std::shared_ptr<GameResourcesData> database;
    // The world owns the component; this pointer is valid only until TearDown destroys the scene
    // objects.
    GameResources* resources = nullptr;
};

} // namespace HudTests
