/*
 * Checks how CameraManager chooses which virtual camera is live, and how reveals, the cinematic
 * and trigger zones take over from it and hand back. The tests share one small rig, advance it in
 * 0.1 s frames and then look at three things: which mapped views are enabled, where the brain has
 * put the main camera, and which changes were announced through GameEvents. Set-up registers
 * component types and the reveal template before loading the rig that names them. Timed sequences
 * run as coroutines, so their state depends on the number of frames stepped.
 */
#include "game/base/controls/CameraManager.h"

#include "engine/camera/RegisterCameraComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/RoutineScheduler.h"
#include "game/base/controls/CameraRevealObject.h"
#include "game/base/controls/CameraSwitcher.h"
#include "game/base/controls/CameraZoneTrigger.h"
#include "game/base/controls/RegisterBaseControlsComponents.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Engine::Transform;
using Engine::Vector3;
using Engine::VirtualCamera;

namespace {

// The base scene's rig in small: a main camera with brain and director, four views at distinct
// places, a dolly track for the cinematic and a combat group. Frames of 0.1 s.
const char* kRig = R"({ "objects": [
    { "id": "main", "name": "Main Camera", "components": [
        { "type": "Camera", "fields": { "isMain": true } },
        { "type": "CameraBrain", "fields": { "defaultBlendDuration": 1 } },
        { "type": "CameraManager", "fields": {
            "cameraMap": {
                "0": { "ref": "follow", "component": "VirtualCamera" },
                "1": { "ref": "world", "component": "VirtualCamera" },
                "4": { "ref": "cinematic", "component": "VirtualCamera" },
                "6": { "ref": "area", "component": "VirtualCamera" } },
            "mainCamera": { "ref": "main", "component": "Camera" },
            "revealCameraTemplate": { "template": "test/revealCamera" },
            "combatGroup": { "ref": "group", "component": "TargetGroup" } } } ] },
    { "id": "follow", "name": "FollowCam", "transform": { "position": [0, 10, -10] },
      "components": [ { "type": "VirtualCamera" } ] },
    { "id": "world", "name": "WorldCam", "transform": { "position": [0, 50, -50] },
      "components": [ { "type": "VirtualCamera" } ] },
    { "id": "area", "name": "AreaCam", "transform": { "position": [30, 40, 0] },
      "components": [ { "type": "VirtualCamera" } ] },
    { "id": "track", "name": "Track", "components": [
        { "type": "DollyPath", "fields": { "waypoints": [[0, 0, 0], [10, 0, 0]] } } ] },
    { "id": "cinematic", "name": "CinematicCam", "components": [
        { "type": "VirtualCamera", "fields": { "path": { "ref": "track", "component": "DollyPath" } } },
        { "type": "VirtualCameraShake", "fields": {
            "shakeDuration": 3, "shakeStrengthCurve": { "curve": [[0, 1, 0, 0], [1, 1, 0, 0]] } } } ] },
    { "id": "group", "name": "CombatGroup", "components": [ { "type": "TargetGroup" } ] },
    { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "Kraken" } ] })";

class CameraManagerTest : public ::testing::Test {
protected:
    // Events are reset first so that listeners from elsewhere are gone before this fixture adds
    // its own. Component types and the reveal template come before Load, because the rig refers to
    // both by name.
    void SetUp() override {
        GameEvents::ResetForTests();
        Engine::RegisterCameraComponents(w.registry());
        RegisterBaseControlsComponents(w.registry());
        w.world.templates().Add("test/revealCamera", nlohmann::json::parse(R"({ "name": "RevealCamera",
            "components": [ { "type": "VirtualCamera", "fields": { "priority": 10 } } ] })"));
        w.Load(kRig);
        manager = w.world.FindObjectOfType<CameraManager>();
        brain = w.world.FindObjectOfType<Engine::CameraBrain>();
        // The listener captures this fixture, so it must not outlive it; TearDown clears the
        // event.
        GameEvents::OnActiveCameraChanged.Add([this](GameCamera cam) { changes.push_back(cam); });
        // Starts each test from a settled Follow view: the instant switch avoids a blend, the
        // frame lets the brain place the camera, and the clear drops the announcement made by this
        // switch.
        manager->SetActiveCamera(GameCamera::Follow, true);
        w.Step();
        changes.clear();
    }
    void TearDown() override { GameEvents::ResetForTests(); }

    // The name must be one of the rig's objects, since the lookup result is dereferenced without a
    // check.
    Transform* Point(const std::string& name) { return &w.world.FindGameObject(name)->transform(); }
    // The brain sits on the main camera's object, so this is the blended position on screen and
    // not that of a virtual camera.
    Vector3 CameraPosition() const { return brain->transform().position(); }
    // Looks only at the cameras in cameraMap. The reveal cameras are not in it, so an empty result
    // during a reveal means that the regular views are all off.
    std::vector<GameCamera> EnabledViews() const {
        std::vector<GameCamera> views;
        for (auto& [view, camera] : manager->cameraMap) {
            if (camera->enabled()) views.push_back(view);
        }
        return views;
    }

    TestSupport::HeadlessWorld w{0.1f};
    CameraManager* manager = nullptr;
    Engine::CameraBrain* brain = nullptr;
    std::vector<GameCamera> changes;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraManagerTest, OnlyTheRequestedViewIsEnabledAndEachChangeIsAnnouncedOnce) {
    // Set-up leaves Follow active, so World comes first and Follow last; that way each entry is a
    // real change.
    const GameCamera views[] = {GameCamera::World, GameCamera::AreaOverview, GameCamera::Cinematic,
                                GameCamera::Follow};
    for (GameCamera view : views) {
        SCOPED_TRACE(static_cast<int>(view));
        changes.clear();
        manager->SetActiveCamera(view, false);
        // Repeating the active view must do nothing: the list below would otherwise hold the view
        // twice.
        manager->SetActiveCamera(view, false);
        EXPECT_EQ(EnabledViews(), std::vector<GameCamera>{view});
        EXPECT_EQ(changes, std::vector<GameCamera>{view});
        EXPECT_EQ(manager->GetActiveGameCamera(), view);
    }
}

TEST_F(CameraManagerTest, InvalidSwitchesEveryViewOffWithoutAnnouncement) {
    manager->SetActiveCamera(GameCamera::Invalid, false);
    EXPECT_TRUE(EnabledViews().empty());
    // Listeners hear nothing about Invalid, so they cannot learn from this event that the views
    // went off.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(manager->GetActiveGameCamera(), GameCamera::Invalid);
}

TEST_F(CameraManagerTest, ASwitchBlendsUnlessInstant) {
    const Vector3 worldPos(0, 50, -50), followPos(0, 10, -10);
    ExpectNear(CameraPosition(), followPos);

    manager->SetActiveCamera(GameCamera::World, false);
    // The default blend lasts 1 s, ten frames. After three the camera is on its way, with a height
    // strictly between 10 and 50; ten more carry it past the end.
    w.Step(3);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_GT(CameraPosition().y, followPos.y);
    EXPECT_LT(CameraPosition().y, worldPos.y);
    w.Step(10);
    ExpectNear(CameraPosition(), worldPos);

    manager->SetActiveCamera(GameCamera::Follow, true);
    // A single frame is enough for an instant switch, where a blend would still be under way.
    w.Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), followPos);
}

TEST_F(CameraManagerTest, AThirdFollowTargetReplacesTheSecond) {
    Transform *a = Point("A"), *b = Point("B"), *c = Point("C");
    manager->AddFollowTarget(a);
    manager->AddFollowTarget(b);
    manager->AddFollowTarget(c);
    // Adding a target that is already in the group must not create another member.
    manager->AddFollowTarget(c);

    // This refers to the manager's own list, so the checks after the removal see its current
    // content.
    auto& members = manager->combatGroup->targets;
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].target.Get(), a);
    // The first member carries more weight and a wider radius than the second. These values belong
    // to the place in the group, not to the target.
    EXPECT_EQ(members[0].weight, 1.25f);
    EXPECT_EQ(members[0].radius, 3.0f);
    EXPECT_EQ(members[1].target.Get(), c);
    EXPECT_EQ(members[1].weight, 1.0f);
    EXPECT_EQ(members[1].radius, 1.0f);

    manager->RemoveFollowTarget(a);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].target.Get(), c);
    // With A gone, C moves up to first place and takes over its weight and radius, 1.25 and 3
    // instead of 1 and 1.
    EXPECT_EQ(members[0].weight, 1.25f);
    EXPECT_EQ(members[0].radius, 3.0f);
}

TEST_F(CameraManagerTest, ARevealOfThreeAlternatesTheRevealCamerasForTwoSecondsEach) {
    // The coroutine is handed pointers to these locals, so they have to live until the sequence is
    // over.
    CameraRevealObject a(Point("A")), b(Point("B")), c(Point("C"));
    Engine::StartCoroutine(*manager, manager->RevealObjects({&a, &b, &c}, GameCamera::World));

    struct Expected {
        int revealCamera;
        Transform* target;
    };
    // Two reveal cameras take turns, so the third target goes back to camera 0, which must then be
    // aimed at C instead of A.
    const Expected shown[] = {{0, Point("A")}, {1, Point("B")}, {0, Point("C")}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each target is shown for 20 frames, so the checks fall on frames 10, 30 and 50.
        w.Step(i == 0 ? 10 : 20); // the middle of each two seconds
        EXPECT_TRUE(manager->IsRevealSequencePlaying());
        EXPECT_TRUE(EnabledViews().empty());
        VirtualCamera* expected = manager->GetRevealCamera(shown[i].revealCamera);
        EXPECT_EQ(brain->ActiveVirtualCamera(), expected);
        EXPECT_EQ(expected->follow.Get(), shown[i].target);
        EXPECT_EQ(expected->lookAt.Get(), shown[i].target);
    }

    // Frame 61, one past the 60 that three targets take, so the sequence has ended and the
    // requested view is back.
    w.Step(11);
    EXPECT_FALSE(manager->IsRevealSequencePlaying());
    EXPECT_EQ(EnabledViews(), std::vector<GameCamera>{GameCamera::World});
    EXPECT_FALSE(manager->GetRevealCamera(0)->gameObject().activeSelf());
    EXPECT_FALSE(manager->GetRevealCamera(1)->gameObject().activeSelf());
}

TEST_F(CameraManagerTest, ARevealWithNothingToShowReturnsAtOnce) {
    CameraRevealObject nothing(nullptr);
    // Covers both kinds of nothing: an object without a target and a null pointer. The coroutine
    // runs as far as its first wait when started, so the result can be checked without a frame.
    Engine::StartCoroutine(*manager, manager->RevealObjects({&nothing, nullptr}, GameCamera::AreaOverview));

    EXPECT_FALSE(manager->IsRevealSequencePlaying());
    EXPECT_EQ(EnabledViews(), std::vector<GameCamera>{GameCamera::AreaOverview});

    // An empty target among real ones is skipped; the others still show.
    CameraRevealObject a(Point("A"));
    Engine::StartCoroutine(*manager, manager->RevealObjects({&nothing, &a}, GameCamera::Follow));
    w.Step(10);
    // Skipped entries use up neither a camera nor time: A is second in the list but gets camera 0
    // and the first two seconds.
    EXPECT_EQ(brain->ActiveVirtualCamera(), manager->GetRevealCamera(0));
    EXPECT_EQ(manager->GetRevealCamera(0)->follow.Get(), Point("A"));
    w.Step(11);
    EXPECT_EQ(EnabledViews(), std::vector<GameCamera>{GameCamera::Follow});
}

TEST_F(CameraManagerTest, ASecondRevealDuringOneDoesNothing) {
    CameraRevealObject a(Point("A")), b(Point("B"));
    Engine::StartCoroutine(*manager, manager->RevealObjects({&a}, GameCamera::World));
    w.Step();
    // This call is ignored as a whole, including its target and the view it asks to return to.
    Engine::StartCoroutine(*manager, manager->RevealObjects({&b}, GameCamera::AreaOverview));
    w.Step(5);
    EXPECT_EQ(manager->GetRevealCamera(0)->follow.Get(), Point("A"));
    // Frame 26 is past the 20 that A needs. Had B been queued instead of dropped, the sequence
    // would still be playing here.
    w.Step(20);
    EXPECT_FALSE(manager->IsRevealSequencePlaying());
    EXPECT_EQ(EnabledViews(), std::vector<GameCamera>{GameCamera::World});
}

TEST_F(CameraManagerTest, RevealObjectReturnsToTheViewActiveWhenItStarted) {
    manager->SetActiveCamera(GameCamera::AreaOverview, true);
    CameraRevealObject a(Point("A"));
    manager->StartRevealObjectCoroutine(&a);
    w.Step(5);
    // A switch made during the reveal does not change where it returns: the view was remembered
    // when it started.
    manager->SetActiveCamera(GameCamera::World, false);
    w.Step(20);
    EXPECT_FALSE(manager->IsRevealSequencePlaying());
    EXPECT_EQ(EnabledViews(), std::vector<GameCamera>{GameCamera::AreaOverview});
}

TEST_F(CameraManagerTest, OnlyTheLastMainCameraToggleTakesEffect) {
    Engine::Camera* main = manager->GetMainCamera();
    manager->ToggleMainCameraActive(false, 0.5f);
    manager->ToggleMainCameraActive(true, 1.0f);
    // At 0.8 s the first toggle's 0.5 s delay is over but the second's 1 s is not. The camera is
    // still on, so the second call must have cancelled the first.
    w.Step(8);
    EXPECT_TRUE(main->enabled());

    manager->ToggleMainCameraActive(false, 0.5f);
    // 0.3 s is within the delay, so nothing has changed yet; five more frames make 0.8 s and the
    // camera is off.
    w.Step(3);
    EXPECT_TRUE(main->enabled());
    w.Step(5);
    EXPECT_FALSE(main->enabled());
}

TEST_F(CameraManagerTest, TheEmergeCinematicRidesTheDollyNarrowsTheLensAndReturnsToFollow) {
    VirtualCamera* cinematic = manager->GetVirtualCamera(GameCamera::Cinematic);
    Engine::Coroutine running = manager->PlayCthulhuEmergeCinematic();
    // The switch to the cinematic view happens inside the call, before any frame.
    EXPECT_EQ(EnabledViews(), std::vector<GameCamera>{GameCamera::Cinematic});

    // Three seconds in, the dolly is at 0.5 and the lens is still narrowing towards 60. The shake
    // curve in the rig is flat at 1, so the gain is 1 wherever the curve is sampled.
    w.Step(30);
    EXPECT_NEAR(cinematic->pathPosition, 0.5f, 0.02f);
    EXPECT_NEAR(cinematic->fieldOfView, 72.5f, 0.5f);
    EXPECT_NEAR(cinematic->noiseAmplitudeGain, 1.0f, 1e-4f);

    w.Step(30);
    EXPECT_NEAR(cinematic->fieldOfView, 60.0f, 0.5f);
    // Compared exactly: once the shake is over the gain has to be zero, not merely small.
    EXPECT_EQ(cinematic->noiseAmplitudeGain, 0.0f);
    // The lens is done at 6 s, but the coroutine goes on for a while; it has to be finished by 8.1
    // s, 21 frames later.
    EXPECT_TRUE(running.IsRunning());

    w.Step(21);
    EXPECT_FALSE(running.IsRunning());
    EXPECT_EQ(EnabledViews(), std::vector<GameCamera>{GameCamera::Follow});
}

TEST_F(CameraManagerTest, SetFollowTargetAimsTheFollowView) {
    manager->SetFollowTarget(Point("A"));
    EXPECT_EQ(manager->GetCameraTarget(GameCamera::Follow), Point("A"));
    EXPECT_EQ(manager->GetVirtualCamera(GameCamera::Follow)->lookAt.Get(), Point("A"));
    // The rig maps no camera to Tower, and both lookups answer null for such a view instead of
    // failing.
    EXPECT_EQ(manager->GetVirtualCamera(GameCamera::Tower), nullptr);
    EXPECT_EQ(manager->GetCameraTarget(GameCamera::Tower), nullptr);
}

TEST_F(CameraManagerTest, ZonesSwitchViewsOnlyForThePlayersLayer) {
    // The zone components are given no manager of their own, so the shared pointer has to be set
    // before their handlers are called.
    The::CameraManager = manager;
    auto* zoneObject = w.world.CreateGameObject("Zone");
    auto* zone = zoneObject->AddComponent<CameraZoneTrigger>();
    zone->setCameraOnEnter = GameCamera::AreaOverview;
    zone->setCameraOnExit = GameCamera::World;
    auto* switcher = zoneObject->AddComponent<CameraSwitcher>();
    switcher->cameraOnEnter = GameCamera::AreaOverview;
    switcher->cameraOnExit = GameCamera::World;
    auto* other = w.world.CreateGameObject("Other")->AddComponent<Engine::SphereCollider>();
    auto* player = w.world.CreateGameObject("PlayerBody")->AddComponent<Engine::SphereCollider>();
    // The other collider keeps the layer it was created with, so the layer is what tells the two
    // apart.
    player->gameObject().SetLayer(CameraZoneTrigger::PlayerLayer);

    // Gives both components the same shape, so one loop can check them. The handlers are called
    // directly, without physics, and each entry reaches only its own component although both sit
    // on one object.
    struct Zone {
        const char* name;
        std::function<void(Engine::Collider&)> enter, exit;
    };
    const Zone zones[] = {
        {"zone trigger", [&](Engine::Collider& c) { zone->OnTriggerEnter(c); },
         [&](Engine::Collider& c) { zone->OnTriggerExit(c); }},
        {"switcher", [&](Engine::Collider& c) { switcher->OnTriggerEnter(c); },
         [&](Engine::Collider& c) { switcher->OnTriggerExit(c); }},
    };
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.name);
        // Puts both passes on the same starting view; the first one ends on World.
        manager->SetActiveCamera(GameCamera::Follow, true);
        z.enter(*other);
        EXPECT_EQ(manager->GetActiveGameCamera(), GameCamera::Follow);
        z.enter(*player);
        EXPECT_EQ(manager->GetActiveGameCamera(), GameCamera::AreaOverview);
        // Something else leaving while the player is still inside must not end the player's view.
        z.exit(*other);
        EXPECT_EQ(manager->GetActiveGameCamera(), GameCamera::AreaOverview);
        z.exit(*player);
        EXPECT_EQ(manager->GetActiveGameCamera(), GameCamera::World);
    }
    // The manager goes away with this fixture's world, so the shared pointer must not be left
    // pointing at it.
    The::ResetForTests();
}

} // namespace
