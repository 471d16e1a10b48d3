/*
 * Prepares a small game world in which rewarded ads can be loaded, shown and counted. SetUp builds
 * on the publisher fixture, registers the components and creates the resource and manager objects.
 * A test then calls Start, which sets the ad behaviour, writes the packaged document and runs
 * start-up, in that order because start-up reads both. After that the waiting helpers step frames
 * until the ad state in HalvaneAds changes, and Started and Gold read the outcome.
 */
#pragma once

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/base/resources/RegisterResourceComponents.h"
#include "game/devtools/DebuggerBase.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/SpriteAtlas.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/publisher/AdsController.h"
#include "game/publisher/HalvaneAds.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/RegisterPublisherComponents.h"
#include "game/ui/RegisterUIGameComponents.h"
#include "game/ui/UIInventory.h"
#include "game/ui/WorldText.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace RewardedTest {

// The empty Init keeps the base class's set-up out of the tests, which need only a manager object.
class RewardedTestManager : public CoreSceneManager {
public:
    void Init() override {}
};

// The services started on a packaged document with the rewarded unit "rew", stepped at 50 Hz, with a
// scene manager ticking the update set, a central data asset and the resource icons of the atlas.
class Rewarded : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        // Runs after the base SetUp, whose reset of SystemInfo would otherwise undo the
        // reachability set at the end of ResetGame.
        ResetGame();
        h.frameDelta = 0.02f;
        contentDir = dataDir / "content";
        std::filesystem::create_directories(contentDir / "resources");
        Engine::Application::SetDataPath(contentDir.string());
        auto settings = PublisherTest::Settings();
        settings.adSdkKey = "key";
        // Replaces the settings the base fixture configured. The only difference is the ad key.
        HalvaneSpace::HalvaneConfig::Configure(settings);
        Engine::RegisterPhysicsComponents(h.registry());
        Engine::RegisterUIComponents(h.registry());
        RegisterPublisherComponents(h.registry());
        RegisterResourceComponents(h.registry());
        RegisterUIGameComponents(h.registry());
        // Registration comes before the first AddComponent below, which creates this type and
        // GameResources.
        h.registry().Register<RewardedTestManager>("RewardedTestManager");
        PoolManager::Initialize();

        central = std::make_shared<GameResourcesData>();
        h.world.assets().Add<SpriteAtlas>(
            "sprite_atlases/resources_atlas",
            SpriteAtlas{{"ResourceIcons_Gold", "ResourceIcons_Wood", "ResourceIcons_Mushroom"}});
        resources = h.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        // The database is assigned before Awake is called by hand, so Awake finds it in place.
        resources->database = central;
        resources->Awake();
        manager = h.world.CreateGameObject("Manager")->AddComponent<RewardedTestManager>();
        The::CoreSceneManager = manager;
        SaveController::Player().level = 3;
    }
    void TearDown() override {
        // Scene objects go first, while the game statics and the data folder still exist. The base
        // TearDown comes last because it deletes that folder. The resources and manager pointers
        // must not be used after this line.
        h.world.DestroySceneObjects();
        ResetGame();
        PublisherFixture::TearDown();
    }
    // Called at both ends of a test, so state left by an earlier test cannot reach this one and
    // nothing stays behind for the next.
    static void ResetGame() {
        AdsController::ResetForTests();
        DebuggerBase::ResetForTests();
        GameEvents::ResetForTests();
        GameTime::ResetForTests();
        GameResources::ResetForTests();
        PoolManager::ResetForTests();
        The::ResetForTests();
        SaveController::ResetForTests();
        UIInventory::ResetForTests();
        WorldText::ResetForTests();
        Engine::SystemInfo::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // `rewardRate` 1 grants every reward, 0 closes every ad without it; `displayFailRate` 1 fails each show.
    void Start(double rewardRate = 1.0, double displayFailRate = 0.0, bool waitForAd = true) {
        native.ads.rewarded.rewardRate = rewardRate;
        native.ads.rewarded.displayFailRate = displayFailRate;
        Answer(native);
        std::ofstream(contentDir / "resources" / ("GameConfig_" + PublisherTest::GameId + "_0.1.0"), std::ios::trunc)
            << R"({"ad_internals": {"interstitial_id": "int", "rewarded_id": "rew", "banner_id": "ban"}})";
        ASSERT_GE(StartAndWait(), 0);
        // The services can be initialized before the ad SDK is, so this is a separate wait.
        StepUntil([] { return HalvaneSpace::HalvaneAds::adsSdkInitialized; });
        // With waitForAd false, Start returns without waiting for a loaded ad, so a test can try
        // the case where none is available yet.
        if (waitForAd) WaitForAd();
    }
    void WaitForAd() {
        StepUntil([] { return HalvaneSpace::HalvaneAds::RewardedAvailable("rew_any"); });
    }
    // Frames until the rewarded ad on screen has closed.
    void WaitForResult() {
        // Returns at once when no ad is showing, so it belongs after the call that shows one.
        StepUntil([] { return !HalvaneSpace::HalvaneAds::rewardedShowing; });
    }
    void StepUntil(const std::function<bool()>& done, int limit = 5000) {
        // The condition is tested before each step, so one that already holds costs no frame. At
        // 0.02 s per frame the default limit is 100 s of game time. The condition is evaluated
        // once more in the assertion, so it must not change state.
        for (int i = 0; i < limit && !done(); ++i) h.Step();
        // A failed assertion leaves only this function. The caller goes on running in a test
        // already marked as failed.
        ASSERT_TRUE(done());
    }
    // Counts the rew_start events sent so far for one placement, so a test that shows several ads
    // compares totals.
    static size_t Started(const std::string& placement) {
        size_t n = 0;
        for (const auto& e : PublisherTest::SentNamed("rew_start"))
            if (e.context() == placement) ++n;
        return n;
    }
    Engine::TemplateRef AddTemplate(const std::string& id, const std::string& root) {
        return h.world.templates().Add(id, nlohmann::json::parse(root));
    }
    static int Gold() { return SaveController::Inventory().GetResourceCount(Resource::Type::Gold); }

    std::filesystem::path contentDir;
    std::shared_ptr<GameResourcesData> central;
    // The world owns both components; these are plain pointers, valid until TearDown destroys the
    // scene objects.
    GameResources* resources = nullptr;
    RewardedTestManager* manager = nullptr;
};

}  // namespace RewardedTest
