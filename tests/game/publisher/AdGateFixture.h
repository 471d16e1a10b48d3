/*
 * Builds the scene, configuration and services that the interstitial gate tests run against. SetUp
 * writes one scene text under three scene names, configures the publisher and registers the
 * components that text uses, so a test can choose a scene purely by its name. A test then calls
 * Enter to load a scene and, if it needs ads, Start to write the game configuration and bring the
 * services up. The game's static state is reset both before and after each test, so nothing set by
 * one test reaches the next. The remaining helpers look up the objects of the current scene or
 * count the interstitials that were started.
 */
#pragma once

#include "engine/platform/SystemInfo.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/base/buildings/BaseManager.h"
#include "game/devtools/DebuggerBase.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/AdsController.h"
#include "game/publisher/HalvaneAds.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/ResourcePack.h"
#include "game/ui/RegisterUIGameComponents.h"
#include "game/ui/UIAdDisclaimer.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UISettingsPopup.h"
#include "game/ui/core/UIManager.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace AdGateTest {

// Adds nothing to UIPanel; it gives the tests a panel to show in place of the base panel, which is
// what makes the screen unfit for ads.
class OtherPanel : public UIPanel {};

// The interface both scenes share here: the manager with the base panel as its default and another
// panel, the settings popup and the disclaimer (its body hidden, both faces authored), and a base
// manager holding one active and one inactive resource pack.
inline const std::string SceneText = R"({ "objects": [
  { "id": "base", "name": "BaseManager", "components": [ { "type": "BaseManager" } ],
    "children": [
      { "id": "gold", "name": "GoldPack", "components": [ { "type": "ResourcePack" } ] },
      { "id": "wood", "name": "WoodPack", "active": false, "components": [ { "type": "ResourcePack" } ] } ] },
  { "id": "ui", "name": "UI",
    "components": [ { "type": "Canvas", "fields": { "renderMode": 1 } }, { "type": "CanvasGroup" },
                    { "type": "UIManager", "fields": {
                        "panels": [ { "ref": "ui/holder/base", "component": "UIBasePanel" },
                                    { "ref": "ui/holder/other", "component": "OtherPanel" } ],
                        "popups": [ { "ref": "ui/settings", "component": "UISettingsPopup" } ],
                        "panelHolder": { "ref": "ui/holder", "component": "VerticalLayoutGroup" } } } ],
    "children": [
      { "id": "holder", "name": "PanelHolder", "components": [ { "type": "RectTransform" }, { "type": "VerticalLayoutGroup" } ],
        "children": [
          { "id": "base", "name": "BasePanel", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
              { "type": "UIBasePanel", "fields": { "disableMainCameraWhileOpen": false } } ] },
          { "id": "other", "name": "OtherPanel", "active": false, "components": [ { "type": "RectTransform" },
              { "type": "CanvasGroup" }, { "type": "OtherPanel", "fields": { "disableMainCameraWhileOpen": false } } ] } ] },
      { "id": "settings", "name": "SettingsPopup", "active": false,
        "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" }, { "type": "UISettingsPopup" } ] },
      { "id": "disclaimer", "name": "AdDisclaimer",
        "components": [ { "type": "RectTransform" },
                        { "type": "UIAdDisclaimer", "fields": {
                            "referenceObj": { "ref": "ui/disclaimer/body" },
                            "timerText": { "ref": "ui/disclaimer/body/timer", "component": "Text" },
                            "slicedFill": { "ref": "ui/disclaimer/body/fill", "component": "Image" },
                            "rewardObj": { "ref": "ui/disclaimer/body/reward" },
                            "adObj": { "ref": "ui/disclaimer/body/ad" },
                            "rewardIcon": { "ref": "ui/disclaimer/body/ad/icon" },
                            "interstitialShiny": { "ref": "ui/disclaimer/body/ad", "component": "ShineEffect" },
                            "rewardShiny": { "ref": "ui/disclaimer/body/reward", "component": "ShineEffect" } } } ],
        "children": [
          { "id": "body", "name": "Body", "active": false, "components": [ { "type": "RectTransform" } ],
            "children": [
              { "id": "timer", "name": "Timer", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
              { "id": "fill", "name": "Fill", "components": [ { "type": "RectTransform" },
                  { "type": "Image", "fields": { "type": 3, "fillMethod": 0, "slicedSprite": true } } ] },
              { "id": "reward", "name": "Reward", "active": false,
                "components": [ { "type": "RectTransform" }, { "type": "ShineEffect" } ] },
              { "id": "ad", "name": "Ad", "components": [ { "type": "RectTransform" }, { "type": "ShineEffect" } ],
                "children": [ { "id": "icon", "name": "Icon", "active": false, "components": [ { "type": "RectTransform" } ] } ] } ] } ] } ] } ] })";

// The services started on a packaged document with the ad units "int", "rew" and "ban", stepped at 50 Hz,
// in a scene named by the test; the player is at level 3, where interstitials begin by default.
class AdGate : public PublisherTest::PublisherFixture {
protected:
    // The base SetUp must run first, because the rest uses its data directory and h. Everything
    // written or registered here has to be in place before Enter loads a scene.
    void SetUp() override {
        PublisherFixture::SetUp();
        ResetGame();
        // One step is 0.02 s of time, so 50 steps make a second; the frame counts in the tests
        // rest on this.
        h.frameDelta = 0.02f;
        contentDir = dataDir / "content";
        std::filesystem::create_directories(contentDir / "resources");
        std::filesystem::create_directories(contentDir / "scenes");
        // The three files have the same content, so any difference in behaviour between the scenes
        // comes from the name alone.
        for (const char* scene : {"__BaseScene", "__CombatScene", "Elsewhere"})
            std::ofstream(contentDir / "scenes" / (std::string(scene) + ".json")) << SceneText;
        Engine::Application::SetDataPath(contentDir.string());
        h.world.SetContentDirectory(contentDir.string());
        auto settings = PublisherTest::Settings();
        // The configuration is set here, before any test calls Start, so the services find the key
        // when they come up.
        settings.adSdkKey = "key";
        HalvaneSpace::HalvaneConfig::Configure(settings);
        Engine::RegisterUIComponents(h.registry());
        RegisterUIGameComponents(h.registry());
        // The call above may have registered this type already, so it is added only when absent.
        if (!h.registry().Has("UISettingsPopup")) h.registry().Register<UISettingsPopup>("UISettingsPopup");
        // SceneText names these types as strings, so they must be registered under exactly these
        // names before the scene is loaded.
        h.registry().Register<OtherPanel>("OtherPanel");
        h.registry().Register<BaseManager>("BaseManager");
        h.registry().Register<ResourcePack>("ResourcePack");
        // Comes after ResetGame, which would otherwise wipe the level again.
        SaveController::Player().level = 3;
    }
    // Takes the reverse order of SetUp: the game's state goes first, while the base fixture still
    // stands.
    void TearDown() override {
        ResetGame();
        PublisherFixture::TearDown();
    }
    // These classes keep their state in statics, which outlive a fixture object, so both SetUp and
    // TearDown clear them.
    static void ResetGame() {
        AdsController::ResetForTests();
        DebuggerBase::ResetForTests();
        GameEvents::ResetForTests();
        The::ResetForTests();
        SaveController::ResetForTests();
        // Puts the connection back, since one refusal case sets it to NotReachable.
        Engine::SystemInfo::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // Outside frame callbacks only.
    void Enter(const std::string& scene) {
        // A failed ASSERT leaves only this helper, not the calling test; the test goes on with the
        // failure recorded.
        ASSERT_TRUE(h.world.scenes().LoadSceneNow(scene));
        // Points the global references at the objects of the scene just loaded. After a second
        // Enter they refer to the new scene, so pointers a test took from the earlier one must not
        // be used any more.
        The::UIManager = h.world.FindObjectOfType<UIManager>();
        The::BaseManager = h.world.FindObjectOfType<BaseManager>();
        // Gives the new scene one frame to update, which is also the frame on which a running
        // countdown can notice the change of scene.
        h.Step();
    }
    // `sections` follow the ad units; with `ready` it waits until an interstitial may be shown.
    void Start(const std::string& sections = R"("ad_config": {"after_start": 0})", bool ready = true) {
        // The configuration must be on disk before StartAndWait, and truncating replaces any
        // earlier one. With the default argument the file reads {"ad_internals": {...},
        // "ad_config": {"after_start": 0}}, so there is no waiting time before the first
        // interstitial.
        std::ofstream(contentDir / "resources" / ("GameConfig_" + PublisherTest::GameId + "_0.1.0"), std::ios::trunc)
            << R"({"ad_internals": {"interstitial_id": "int", "rewarded_id": "rew", "banner_id": "ban"})"
            << (sections.empty() ? "" : ", " + sections) << "}";
        ASSERT_GE(StartAndWait(), 0);
        StepUntil([] { return HalvaneSpace::HalvaneAds::adsSdkInitialized; });
        // Waiting here means that a later refusal cannot be blamed on an ad that has not loaded
        // yet.
        if (ready) StepUntil([] { return HalvaneSpace::HalvaneAds::InterstitialAvailable("int_gathering"); });
    }
    // The limit of 5000 steps is 100 s at 0.02 s a step; past it the test fails instead of running
    // forever.
    void StepUntil(const std::function<bool()>& done, int limit = 5000) {
        for (int i = 0; i < limit && !done(); ++i) h.Step();
        ASSERT_TRUE(done());
    }

    UIManager* Manager() { return The::UIManager.Get(); }
    UIAdDisclaimer* Disclaimer() { return h.world.FindObjectOfType<UIAdDisclaimer>(); }
    // Dereferences without a check, so a scene must have been entered first; Timer has the same
    // need.
    Engine::GameObject& Body() { return *Disclaimer()->referenceObj; }
    std::string Timer() { return Disclaimer()->timerText->text(); }
    // For int_start the context is the bare placement name, so a whole-string comparison is
    // enough. The count lets a test tell not shown (0) from shown once (1).
    static size_t Started(const std::string& placement) {
        size_t n = 0;
        for (const auto& e : PublisherTest::SentNamed("int_start"))
            if (e.context() == placement) ++n;
        return n;
    }

    // Lies inside the base fixture's data directory and holds the resources and scenes folders.
    std::filesystem::path contentDir;
};

}  // namespace AdGateTest
