/*
 * Checks how virtual cameras drive the one real camera: which view is live, how the brain cuts or
 * blends to it, and how follow, aim, path and noise shape its pose. Tests create views as plain
 * scene objects, change them, step the world and read the real camera's transform. The brain picks
 * the enabled view of highest priority, and the fixture logs its activations in order. Later tests
 * cover the weighted centre of target groups and loading these components from a scene file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/DollyPath.h"
#include "engine/camera/RegisterCameraComponents.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Transform.h"
#include "tests/support/HeadlessWorld.h"

using Engine::CameraBrain;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using Engine::VirtualCamera;

namespace {

// Compares per axis; the default tolerance absorbs the float error that adds up over blends and
// rotations.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A main camera with a brain, frames of 0.1 s, and a log of activations as "new<-previous".
class RigTest : public ::testing::Test {
protected:
    RigTest() {
        auto* object = w.world.CreateGameObject("main");
        camera = object->AddComponent<Engine::Camera>();
        camera->isMain = true;
        brain = object->AddComponent<CameraBrain>();
        brain->activated.Add([this](VirtualCamera* now, VirtualCamera* before) {
            // The previous view is null on the first activation, but the new one is used
            // unchecked, so the log relies on the event firing only for a real view.
            activations.push_back(now->name() + "<-" + (before ? before->name() : "none"));
        });
    }

    // Views share priority 10 unless told otherwise, so between such views the order of enabling
    // decides. The position is set before the component is added, so the view never goes live at a
    // default pose.
    VirtualCamera* MakeView(const std::string& name, Vector3 position, int priority = 10) {
        auto* object = w.world.CreateGameObject(name);
        object->transform().SetPosition(position);
        auto* view = object->AddComponent<VirtualCamera>();
        view->priority = priority;
        return view;
    }
    // The transform belongs to the new object, so the pointer holds only as long as that object
    // exists.
    Transform* MakePoint(const std::string& name, Vector3 position) {
        auto* object = w.world.CreateGameObject(name);
        object->transform().SetPosition(position);
        return &object->transform();
    }
    Vector3 cameraPosition() const { return camera->transform().position(); }

    // With frames of 0.1 s, Step(10) is one second, which the blend tests count on.
    TestSupport::HeadlessWorld w{0.1f};
    Engine::Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    std::vector<std::string> activations;
};

TEST_F(RigTest, TheFirstViewIsACutAndFollowsItsTargetWithTheOffset) {
    Transform* player = MakePoint("player", {5, 0, 0});
    VirtualCamera* view = MakeView("follow", {});
    view->follow = player;
    view->lookAt = player;
    view->followOffset = {0, 2, -10};
    view->fieldOfView = 40;
    w.Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), view);
    // The offset is added to the target: (5, 0, 0) + (0, 2, -10). Looking back at the player from
    // there gives the direction (0, -2, 10).
    ExpectNear(cameraPosition(), {5, 2, -10});
    ExpectNear(camera->transform().forward(), (Vector3(0, -2, 10)).normalized());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    EXPECT_EQ(activations, (std::vector<std::string>{"follow<-none"}));

    // No new activation is needed for a moving target; the pose is worked out again on each step.
    player->SetPosition({8, 0, 1});
    w.Step();
    ExpectNear(cameraPosition(), {8, 2, -9});
}

// Moves its object one unit along x in every LateUpdate, as a smoothed follow would.
class LateMover : public Engine::Component {
public:
    void LateUpdate() override { transform().Translate({1, 0, 0}); }
};

TEST_F(RigTest, TheRigStepsAfterLateUpdateSoTheCameraIsOnTheTargetsPoseOfTheSameFrame) {
    Transform* player = MakePoint("player", {0, 0, 0});
    player->gameObject().AddComponent<LateMover>();
    VirtualCamera* view = MakeView("follow", {});
    view->follow = player;
    // After three frames the player is at x = 3. A rig that stepped before LateUpdate would still
    // show 2.
    w.Step(3);
    ExpectNear(cameraPosition(), {3, 0, 0});
}

TEST_F(RigTest, AOneSecondBlendIsHalfWayAtHalfASecondAndEndsOnTheNewView) {
    brain->defaultBlendDuration = 1.0f;
    VirtualCamera* a = MakeView("a", {0, 0, 0});
    a->fieldOfView = 60;
    w.Step();
    VirtualCamera* b = MakeView("b", {10, 0, 0}, 20);
    b->fieldOfView = 40;
    // The higher priority makes b active at once, but the blend starts at progress 0.
    w.Step(); // the blend's first frame still shows a
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    ExpectNear(cameraPosition(), {0, 0, 0});
    // Five frames are 0.5 s of a one-second blend. The easing is symmetric, so half the time is
    // also half the way: x = 5 and a field of view between 60 and 40, which is 50.
    w.Step(5);
    EXPECT_NEAR(brain->ActiveBlend()->progress(), 0.5f, 1e-4f);
    ExpectNear(cameraPosition(), {5, 0, 0});
    EXPECT_NEAR(camera->fieldOfView, 50, 1e-3f);
    w.Step(2);
    EXPECT_GT(cameraPosition().x, 5) << "eased: past half way";
    // Together 5 + 2 + 3 frames make the full second, at which the blend is dropped and the camera
    // is exactly on b.
    w.Step(3);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(cameraPosition(), {10, 0, 0});
    EXPECT_EQ(activations, (std::vector<std::string>{"a<-none", "b<-a"}));
}

TEST_F(RigTest, AZeroDefaultBlendCutsAndSoDoesZeroingTheBlendInProgress) {
    brain->defaultBlendDuration = 0.0f;
    VirtualCamera* a = MakeView("a", {0, 0, 0});
    VirtualCamera* b = MakeView("b", {10, 0, 0});
    // Both views have equal priority, so b would win as the later one; disabling it lets a go live
    // first.
    b->SetEnabled(false);
    w.Step();
    a->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_FALSE(brain->IsBlending());
    w.Step();
    ExpectNear(cameraPosition(), {10, 0, 0});

    // Switching back with a blend, then cutting it the same frame, the way a view is shown at once.
    brain->defaultBlendDuration = 2.0f;
    b->SetEnabled(false);
    a->SetEnabled(true);
    // No step lies between the switch and this check, so the blend must exist as soon as the live
    // view changes. That lets the caller alter it before it is first shown.
    ASSERT_NE(brain->ActiveBlend(), nullptr);
    // A zero duration leaves no time to blend, so the next step ends on the new view.
    brain->ActiveBlend()->duration = 0;
    w.Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(cameraPosition(), {0, 0, 0});
}

TEST_F(RigTest, TheHighestPriorityLiveViewWinsAndTiesGoToTheLastEnabled) {
    brain->defaultBlendDuration = 0.0f;
    VirtualCamera* low = MakeView("low", {1, 0, 0}, 10);
    VirtualCamera* high = MakeView("high", {2, 0, 0}, 20);
    w.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    // Priority is a plain field, so a change made while both views are enabled has to be noticed
    // without any call.
    low->priority = 30;
    w.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    ExpectNear(cameraPosition(), {1, 0, 0});

    high->priority = 30;
    EXPECT_EQ(brain->ActiveVirtualCamera(), high) << "a tie goes to the more recently enabled";
    // Disabling and enabling again makes low the most recently enabled, so it now wins the tie at
    // 30.
    low->SetEnabled(false);
    low->SetEnabled(true);
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);

    low->gameObject().SetActive(false);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high) << "an inactive object's view is not live";
    w.world.Destroy(&high->gameObject());
    w.world.Destroy(&low->gameObject());
    w.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(cameraPosition(), {1, 0, 0}); // with nothing live the camera stays
    // Five switches are logged, three of them made with no step in between. Losing the last view
    // adds no entry, since there is no new view to name.
    EXPECT_EQ(activations,
              (std::vector<std::string>{"high<-none", "low<-high", "high<-low", "low<-high", "high<-low"}));
}

TEST_F(RigTest, ABlendInterruptedHalfWayStartsAgainFromWhereTheCameraIs) {
    brain->defaultBlendDuration = 1.0f;
    MakeView("a", {0, 0, 0});
    w.Step();
    MakeView("b", {10, 0, 0}, 20);
    // The first frame of the blend shows a and the next five cover 0.5 s, which leaves the camera
    // near (5, 0, 0).
    w.Step(6);
    Vector3 halfWay = cameraPosition();
    MakeView("c", {0, 10, 0}, 30);
    w.Step();
    ExpectNear(cameraPosition(), halfWay);
    // The new blend starts from the pose reached, not from view b; starting from b would make the
    // camera jump to x = 10.
    ExpectNear(brain->ActiveBlend()->from.position, halfWay);
}

TEST_F(RigTest, ADollyViewRidesItsPathByDistance) {
    auto* track = w.world.CreateGameObject("track");
    track->transform().SetPosition({0, 5, 0});
    auto* path = track->AddComponent<Engine::DollyPath>();
    // Waypoints are relative to the track, whose height of 5 shows in each expected position. The
    // two legs of 10 give the length of 20.
    path->waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    VirtualCamera* view = MakeView("dolly", {});
    view->path = path;
    EXPECT_FLOAT_EQ(path->PathLength(), 20);
    struct Case {
        float position;
        Vector3 expected;
    } cases[] = {{0, {0, 5, 0}},   {0.25f, {5, 5, 0}}, {0.5f, {10, 5, 0}}, {0.75f, {10, 5, 5}},
                 {1, {10, 5, 10}}, {-1, {0, 5, 0}},    {2, {10, 5, 10}}};
    for (const Case& c : cases) {
        view->pathPosition = c.position;
        w.Step();
        ExpectNear(cameraPosition(), c.expected);
    }
}

TEST_F(RigTest, NoiseWobblesTheAimByItsGainAndStopsAtZero) {
    VirtualCamera* view = MakeView("shake", {});
    w.Step();
    Quaternion still = camera->transform().rotation();
    view->noiseAmplitudeGain = 2;
    // Keeps the largest turn over 20 frames, because the wobble can pass close to the still pose
    // in any one of them.
    float largest = 0;
    for (int i = 0; i < 20; ++i) {
        w.Step();
        largest = std::max(largest, Quaternion::Angle(still, camera->transform().rotation()));
    }
    EXPECT_GT(largest, 0.1f);
    // The bound grows with the gain and leaves half as much again above gain times NoiseDegrees.
    EXPECT_LE(largest, 2 * VirtualCamera::NoiseDegrees * 1.5f);
    view->noiseAmplitudeGain = 0;
    w.Step();
    // Compared exactly: with a gain of 0 the noise must leave no trace in the rotation.
    EXPECT_EQ(camera->transform().rotation(), still);
}

TEST(TargetGroup, TheCentreIsTheWeightedMeanOfTheLiveMembers) {
    TestSupport::HeadlessWorld w;
    auto* group = w.world.CreateGameObject("group")->AddComponent<Engine::TargetGroup>();
    group->transform().SetPosition({7, 7, 7});
    ExpectNear(group->Center(), {7, 7, 7}); // empty: its own position

    auto* first = w.world.CreateGameObject("first");
    auto* second = w.world.CreateGameObject("second");
    auto* ignored = w.world.CreateGameObject("ignored");
    second->transform().SetPosition({9, 0, 0});
    ignored->transform().SetPosition({100, 0, 0});
    // Each entry is a transform, a weight and a radius. The third has weight 0, so its position of
    // x = 100 must affect neither the centre nor the box.
    group->targets = {
        {&first->transform(), 1.25f, 3}, {&second->transform(), 1, 1}, {&ignored->transform(), 0, 1}};
    ExpectNear(group->Center(), {4, 0, 0}); // 9 x 1 / 2.25
    // The box encloses a sphere per member: radius 3 around the origin spans -3 to 3, and radius 1
    // around x = 9 reaches 10.
    Engine::Bounds box = group->BoundingBox();
    ExpectNear(box.min(), {-3, -3, -3});
    ExpectNear(box.max(), {10, 3, 3});

    // The entry stays in targets after its object is destroyed, so the group must skip it; the
    // first member alone puts the centre at the origin.
    w.world.Destroy(second);
    ExpectNear(group->Center(), {0, 0, 0});
}

TEST_F(RigTest, AViewAimsAtTheCentreOfAGroupItLooksAt) {
    auto* groupObject = w.world.CreateGameObject("group");
    auto* group = groupObject->AddComponent<Engine::TargetGroup>();
    // The centre is (-4 x 1 + 4 x 3) / 4 = 2 in x. The aim must use this and not the transform of
    // the group's own object.
    group->targets = {{MakePoint("p", {-4, 0, 10}), 1, 1}, {MakePoint("q", {4, 0, 10}), 3, 1}};
    VirtualCamera* view = MakeView("combat", {0, 0, 0});
    view->lookAt = &groupObject->transform();
    w.Step();
    ExpectNear(camera->transform().forward(), Vector3(2, 0, 10).normalized());
}

TEST(CameraComponents, LoadFromASceneFile) {
    TestSupport::HeadlessWorld w;
    // Must run before Load, which finds component types by the names registered here.
    Engine::RegisterCameraComponents(w.registry());
    w.Load(R"({"objects": [
        {"id": "hero", "name": "Hero", "transform": {"position": [1, 0, 2]}},
        {"id": "track", "name": "Track", "components": [{"type": "DollyPath", "fields": {"waypoints": [[0,0,0],[0,0,4]]}}]},
        {"id": "group", "name": "Group", "components": [{"type": "TargetGroup",
            "fields": {"targets": [{"target": {"ref": "hero"}, "weight": 1.25, "radius": 3}]}}]},
        {"id": "view", "name": "View", "components": [{"type": "VirtualCamera", "fields": {
            "priority": 12, "follow": {"ref": "hero"}, "lookAt": {"ref": "group"}, "followOffset": [0, 3, -6],
            "lookAtOffset": [0, 1, 0], "fieldOfView": 85, "noiseAmplitudeGain": 0.5, "noiseFrequencyGain": 2,
            "path": {"ref": "track"}, "pathPosition": 0.5}}]},
        {"id": "main", "name": "Main", "components": [
            {"type": "Camera", "fields": {"isMain": true, "fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 300,
                                          "orthographic": false, "orthographicSize": 4}},
            {"type": "CameraBrain", "fields": {"defaultBlendDuration": 0.5}}]}
    ]})");
    auto* view = w.world.FindObjectOfType<VirtualCamera>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->priority, 12);
    // The file refers to objects by id, such as "hero", while the loaded reference leads to the
    // object named "Hero".
    EXPECT_EQ(view->follow->name(), "Hero");
    EXPECT_EQ(view->lookAt->name(), "Group");
    EXPECT_EQ(view->followOffset, Vector3(0, 3, -6));
    EXPECT_EQ(view->lookAtOffset, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(view->fieldOfView, 85);
    EXPECT_FLOAT_EQ(view->noiseAmplitudeGain, 0.5f);
    EXPECT_FLOAT_EQ(view->noiseFrequencyGain, 2);
    EXPECT_FLOAT_EQ(view->pathPosition, 0.5f);
    ASSERT_TRUE(view->path);
    // Half of the 4-unit path. This works only if the reference to the track and its list of
    // waypoints were both loaded.
    ExpectNear(view->path->EvaluatePosition(view->pathPosition), {0, 0, 2});
    auto* group = w.world.FindObjectOfType<Engine::TargetGroup>();
    ASSERT_EQ(group->targets.size(), 1u);
    EXPECT_EQ(group->targets[0].target->name(), "Hero");
    EXPECT_FLOAT_EQ(group->targets[0].weight, 1.25f);
    EXPECT_FLOAT_EQ(group->targets[0].radius, 3);
    // Found through the isMain field set in the file, so this also covers that flag.
    auto* main = Engine::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(main->fieldOfView, 50);
    EXPECT_FLOAT_EQ(main->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(main->farClipPlane, 300);
    EXPECT_FLOAT_EQ(main->orthographicSize, 4);
    EXPECT_FLOAT_EQ(main->GetComponent<CameraBrain>()->defaultBlendDuration, 0.5f);

    // The misspelt key is deliberate: an unknown field inside a list entry must stop the load
    // instead of leaving the weight at its default unnoticed.
    EXPECT_THROW(w.Load(R"({"objects": [{"name": "Bad", "components": [{"type": "TargetGroup",
                     "fields": {"targets": [{"wieght": 1}]}}]}]})"),
                 Engine::LoadError);
}

} // namespace
