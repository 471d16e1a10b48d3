/*
 * Runs a CoreSceneManager in a headless world and checks what a scene start, a scene change and
 * the level start sequence leave behind. The fixture resets the static registries around each
 * test, and scenes come from JSON or from objects created by hand. The overlay in
 * CoreSceneManager::loadingObject outlives the scene that made it, so the tests compare static
 * state before and after a change. Timing tests advance the clock through w.Step and read the
 * moments that the test manager and test player note down when called.
 */
#include "game/foundation/scenes/CoreSceneManager.h"

#include "engine/camera/RegisterCameraComponents.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/Time.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/base/controls/RegisterBaseControlsComponents.h"
#include "game/base/character/Player.h"
#include "game/combat/LevelController.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/scenes/SceneLoadingCanvas.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

// Swaps Init and StartLevel for test versions and makes the loading and start sequence methods
// callable from tests through using-declarations.
class TestSceneManager : public CoreSceneManager {
public:
    // Forwards to the base binding so that loadingPrefab can be filled from scene JSON under this
    // type's name.
    static void RegisterFields(Engine::TypeBinding<TestSceneManager>& b) {
        CoreSceneManager::RegisterFields(b);
    }
    void Init() override {}
    using CoreSceneManager::HideLoading;
    using CoreSceneManager::LevelStartSequence;
    using CoreSceneManager::ShowLoading;

    // Negative means StartLevel has not run yet; tests check for that with EXPECT_LT against zero.
    float startLevelAt = -1.0f;

protected:
    // The co_await makes this a coroutine, which is how it yields an Engine::Routine without a
    // return statement. The time is stored before the suspension, so it belongs to the frame in
    // which the level start began.
    Engine::Routine StartLevel() override {
        startLevelAt = Engine::Time::time();
        co_await Engine::NextFrame();
    }
};

// Stands in for the real respawn: only the moment of the call is recorded, with a negative value
// until then.
class TestPlayer : public Player {
public:
    float respawnedAt = -1.0f;
    void Respawn() override { respawnedAt = Engine::Time::time(); }
};

class CoreSceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        The::ResetForTests();
        GameTime::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
        Controls::ResetForTests();
        GameEvents::ResetForTests();
        w.registry().Register<TestSceneManager>("TestSceneManager");
        w.registry().Register<SceneLoadingCanvas>("SceneLoadingCanvas");
        w.registry().Register<LevelController>("LevelController");
        // LoadScene names this template as its loadingPrefab, so it has to be added before a scene
        // is loaded.
        w.world.templates().Add(
            "loading",
            nlohmann::json::parse(R"({"name": "Loading", "components": [{"type": "SceneLoadingCanvas"}]})"));
    }
    // gtest destroys the fixture's members after TearDown, so the statics are reset while w and
    // its objects still exist.
    void TearDown() override {
        The::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
        GameTime::ResetForTests();
        Controls::ResetForTests();
        GameEvents::ResetForTests();
    }

    // Builds the scene as JSON text and returns the manager found in it. The optional level object
    // carries its own trailing comma because the manager entry follows it in both cases.
    TestSceneManager* LoadScene(bool withLevelController) {
        std::string scene = R"({"objects": [)";
        if (withLevelController)
            scene += R"({"name": "Level", "components": [{"type": "LevelController"}]},)";
        scene += R"({"name": "Manager", "components": [{"type": "TestSceneManager",
                     "fields": {"loadingPrefab": {"template": "loading"}}}]}]})";
        w.Load(scene);
        return w.world.FindObjectOfType<TestSceneManager>();
    }
    void ChangeScene() { w.world.DestroySceneObjects(); }

    // One step is 0.05 s at time scale 1; the frame counts in the timing tests depend on it unless
    // they set frameDelta themselves.
    TestSupport::HeadlessWorld w{0.05f};
};

TEST_F(CoreSceneManagerTest, EverySceneStartRefillsTheRegistry) {
    TestSceneManager* first = LoadScene(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(The::CoreSceneManager.Get(), first);
    EXPECT_TRUE(The::LevelController);
    ASSERT_TRUE(The::Trashbin);
    EXPECT_EQ(The::Trashbin->gameObject().name, "[Trashbin]");
    ASSERT_TRUE(PoolManager::poolHolder);
    EXPECT_EQ(PoolManager::poolHolder->gameObject().name, "[PoolHolder]");
    // Placed by hand, since neither scene supplies sounds. The shared pointer gives an identity to
    // compare after the change.
    auto sounds = std::make_shared<const Sounds>();
    The::Sounds = sounds;

    ChangeScene();
    TestSceneManager* second = LoadScene(false);
    EXPECT_EQ(The::CoreSceneManager.Get(), second);
    EXPECT_FALSE(The::LevelController) << "the previous scene's value was kept";
    EXPECT_EQ(The::Sounds, sounds) << "a scene without game resources keeps the sound registry";
    ASSERT_TRUE(The::Trashbin);
    // Comparing addresses shows that the registry refers to the very object found in the world
    // under that name.
    EXPECT_EQ(w.world.FindGameObject("[Trashbin]"), &The::Trashbin->gameObject());
}

TEST_F(CoreSceneManagerTest, TheLoadingOverlayIsMadeOnceAndSurvivesSceneChanges) {
    LoadScene(false);
    ASSERT_TRUE(CoreSceneManager::loadingObject);
    // The raw pointer is kept to prove identity later: the next scene must reuse this object, not
    // make an equal one.
    SceneLoadingCanvas* overlay = CoreSceneManager::loadingObject.Get();
    EXPECT_TRUE(overlay->gameObject().activeSelf());

    // The pause is left on across the scene change, so the time scale of 1 expected at the end
    // must come from the second scene's start.
    The::CoreSceneManager->SetTimeScale(0.0f);
    static_cast<TestSceneManager*>(The::CoreSceneManager.Get())->HideLoading();
    EXPECT_FALSE(overlay->gameObject().activeSelf());

    ChangeScene();
    LoadScene(false);
    EXPECT_EQ(CoreSceneManager::loadingObject.Get(), overlay);
    EXPECT_TRUE(overlay->gameObject().activeSelf()) << "shown again by the next scene's manager";
    // A duplicate overlay would raise this count to two even if loadingObject still pointed at the
    // first.
    EXPECT_EQ(w.world.FindObjectsOfType<SceneLoadingCanvas>(true).size(), 1u);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f) << "each scene starts at time scale 1";
}

TEST_F(CoreSceneManagerTest, TheLevelStartSequenceRunsInGameTime) {
    auto* player = w.world.CreateGameObject("Player")->AddComponent<TestPlayer>();
    auto* manager = w.world.CreateGameObject("Manager")->AddComponent<TestSceneManager>();
    // The sequence has to reach this player for respawnedAt to mean anything, so the registry
    // entry is confirmed first.
    ASSERT_EQ(The::Player.Get(), player);

    manager->LevelStartSequence();
    EXPECT_FALSE(Controls::Enabled);

    // Paused: the sequence waits.
    manager->SetTimeScale(0.0f);
    // 100 frames of 0.05 s are 5 s of unscaled time, far beyond both the respawn and the level
    // start, so a sequence counting real time would fail here.
    w.Step(100);
    EXPECT_LT(player->respawnedAt, 0.0f);
    manager->SetTimeScale(1.0f);

    w.Step(4); // 0.2 s of game time
    EXPECT_LT(player->respawnedAt, 0.0f);
    // Six running frames make 0.3 s. The tolerance of 0.051 accepts a call one frame away from
    // 0.25 s, and the check before has already ruled out 0.2 s.
    w.Step(2);
    EXPECT_NEAR(player->respawnedAt, 0.25f, 0.051f);

    w.Step(36); // 2.1 s
    EXPECT_LT(manager->startLevelAt, 0.0f);
    // Now 44 running frames, or 2.2 s. The check at 42 frames showed no start by 2.1 s, which
    // leaves frames 43 and 44.
    w.Step(2);
    EXPECT_NEAR(manager->startLevelAt, 2.15f, 0.051f);
}

// A main camera with brain and director, and the two views the start sequence switches between.
const char* kCameraRig = R"({"objects": [
    {"id": "main", "name": "Main Camera", "components": [
        {"type": "Camera", "fields": {"isMain": true}},
        {"type": "CameraBrain"},
        {"type": "CameraManager", "fields": {
            "cameraMap": {
                "0": {"ref": "follow", "component": "VirtualCamera"},
                "1": {"ref": "world", "component": "VirtualCamera"}},
            "mainCamera": {"ref": "main", "component": "Camera"}}}]},
    {"id": "follow", "name": "FollowCam", "components": [{"type": "VirtualCamera"}]},
    {"id": "world", "name": "WorldCam", "components": [{"type": "VirtualCamera"}]}]})";

// The camera types are registered here, before the rig is loaded, because SetUp does not register
// them. In the rig, key 0 maps to the follow view and key 1 to the world view.
TEST_F(CoreSceneManagerTest, TheLevelStartSequenceSwitchesToTheFollowCameraAfterTheRespawn) {
    Engine::RegisterCameraComponents(w.registry());
    RegisterBaseControlsComponents(w.registry());
    w.Load(kCameraRig);
    auto* cameras = w.world.FindObjectOfType<CameraManager>();
    ASSERT_NE(cameras, nullptr);
    // Start on the follow view so that the sequence's own switches are both visible.
    cameras->SetActiveCamera(GameCamera::Follow, true);
    auto* player = w.world.CreateGameObject("Player")->AddComponent<TestPlayer>();
    auto* manager = w.world.CreateGameObject("Manager")->AddComponent<TestSceneManager>();
    ASSERT_EQ(The::CameraManager.Get(), cameras);

    struct Change {
        GameCamera view;
        float at;
    };
    std::vector<Change> changes;
    // Added after the rig was put on the follow view, so that setup switch is not recorded and
    // changes holds only what the sequence causes. The lambda refers to a local vector and is
    // valid only during this test body.
    GameEvents::OnActiveCameraChanged.Add([&changes](GameCamera view) {
        changes.push_back({view, Engine::Time::time()});
    });
    auto viewEnabled = [cameras](GameCamera view) { return cameras->GetVirtualCamera(view)->enabled(); };

    // Frames of 0.04 s: game times 1.32 and 1.36 straddle 1.35 far from any rounding doubt.
    w.frameDelta = 0.04f;
    // Some frames pass first, so the sequence begins at a later clock value and the checks have to
    // subtract start.
    w.Step(5);
    const float start = Engine::Time::time();
    manager->LevelStartSequence();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].view, GameCamera::World) << "the world view is taken at once";
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::World);

    // Six frames give 0.24 s and the seventh 0.28 s, so the seventh is the first to pass 0.25 s.
    w.Step(7); // 0.28 s into the sequence: respawned, still on the world view
    EXPECT_NEAR(player->respawnedAt - start, 0.28f, 1e-3f);
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::World);

    // A pause in between holds the switch back by exactly its length.
    manager->SetTimeScale(0.0f);
    // 50 frames of 0.04 s would add 2 s if the pause were counted, enough to pass the switch at
    // 1.35 s.
    w.Step(50);
    manager->SetTimeScale(1.0f);

    // 7 + 26 = 33 running frames, and 33 * 0.04 = 1.32; the paused frames add nothing.
    w.Step(26); // 1.32 s of game time into the sequence
    EXPECT_EQ(changes.size(), 1u) << "switched before 1.35 s";
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::World);
    EXPECT_TRUE(viewEnabled(GameCamera::World));
    EXPECT_FALSE(viewEnabled(GameCamera::Follow));

    w.Step(1); // 1.36 s
    ASSERT_EQ(changes.size(), 2u) << "no switch in the frame that reached 1.35 s";
    EXPECT_EQ(changes[1].view, GameCamera::Follow);
    EXPECT_NEAR(changes[1].at - start, 1.36f, 1e-3f);
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::Follow);
    EXPECT_TRUE(viewEnabled(GameCamera::Follow));
    EXPECT_FALSE(viewEnabled(GameCamera::World));
    EXPECT_LT(manager->startLevelAt, 0.0f);

    // 34 + 20 = 54 running frames give 2.16 s; the frame before stood at 2.12 s.
    w.Step(20); // 2.16 s: the level starts and the view stays
    EXPECT_NEAR(manager->startLevelAt - start, 2.16f, 1e-3f);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::Follow);
}

TEST_F(CoreSceneManagerTest, OnLevelStartedTurnsControlsAndTheLevelClockOn) {
    class Exposed : public TestSceneManager {
    public:
        using CoreSceneManager::OnLevelStarted;
    };
    auto* manager = w.world.CreateGameObject("Manager")->AddComponent<Exposed>();
    Controls::Enabled = false;
    // Both switches are put in the off state first, so the results below can come only from
    // OnLevelStarted.
    GameTime::ResetTimeProgress();

    manager->OnLevelStarted();
    EXPECT_TRUE(Controls::Enabled);
    // ProgressTime returns whether the level clock is running, and here it is the only sign read
    // of that state.
    EXPECT_TRUE(GameTime::ProgressTime(0.1f));
}

} // namespace
