/*
 * Checks how a camera maps between world, viewport and screen coordinates, builds pick rays,
 * follows the screen's aspect and is chosen as main. Screen points count pixels from the bottom
 * left and carry the depth along the view direction in z. Expected positions are worked out from
 * the half-angle tangent and the aspect, and the inverse mapping is checked by round trips. The
 * resolution is shared static state, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "tests/support/HeadlessWorld.h"

using Engine::Camera;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Resets the screen on both sides, so a test that calls SetResolution can't change the aspect
// another test starts with.
class ProjectionTest : public ::testing::Test {
protected:
    ProjectionTest() { Engine::Screen::ResetForTests(); }
    ~ProjectionTest() override { Engine::Screen::ResetForTests(); }

    // Sets the pose before the component is added, and leaves the camera unmarked, so it isn't
    // main until a test sets isMain.
    Camera* MakeCamera(Vector3 position, Quaternion rotation) {
        auto* object = w.world.CreateGameObject("camera");
        object->transform().SetPositionAndRotation(position, rotation);
        return object->AddComponent<Camera>();
    }

    TestSupport::HeadlessWorld w;
    // Half the 60-degree vertical field of view. At depth d the view reaches d x tanHalf up and
    // down, and that times the aspect to each side.
    const float tanHalf = std::tan(30.0f * Engine::Mathf::Deg2Rad);
    const float aspect = 1080.0f / 1920.0f;
};

TEST_F(ProjectionTest, KnownPointsLandWhereTheLensPutsThem) {
    Camera* camera = MakeCamera({0, 0, 0}, Quaternion::identity());
    EXPECT_FLOAT_EQ(camera->aspect(), aspect);
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"straight ahead is the centre", {0, 0, 10}, {540, 960, 10}},
        {"+x is to the right", {10 * tanHalf * aspect, 0, 10}, {1080, 960, 10}},
        {"-x is to the left", {-10 * tanHalf * aspect, 0, 10}, {0, 960, 10}},
        {"+y is up", {0, 10 * tanHalf, 10}, {540, 1920, 10}},
        {"half way to the bottom", {0, -2.5f * tanHalf, 5}, {540, 480, 5}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 0.01f, c.name);
        Vector3 viewport = camera->WorldToViewportPoint(c.world);
        // The viewport divides pixels by the resolution, so 480 of 1920 is 0.25; depth passes
        // through unchanged.
        ExpectNear(viewport, {c.screen.x / 1080, c.screen.y / 1920, c.screen.z}, 1e-5f, c.name);
    }
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -10}).z, 0) << "a point behind has negative depth";
}

TEST_F(ProjectionTest, ATurnedCameraSeesWhatItFaces) {
    // Turned 90 degrees right (left-handed, Y up): it looks along +x and its right is -z.
    Camera* camera = MakeCamera({5, 1, 0}, Quaternion::Euler(0, 90, 0));
    // Ten units in front of x = 5, so it is centred at depth 10.
    ExpectNear(camera->WorldToScreenPoint({15, 1, 0}), {540, 960, 10}, 0.01f);
    EXPECT_GT(camera->WorldToScreenPoint({15, 1, -3}).x, 540);
}

TEST_F(ProjectionTest, ScreenAndWorldRoundTripForPerspectiveAndOrthographicCameras) {
    for (bool ortho : {false, true}) {
        Camera* camera = MakeCamera({3, 12, -20}, Quaternion::Euler(35, -20, 5));
        camera->orthographic = ortho;
        camera->orthographicSize = 7;
        for (Vector3 screen :
             {Vector3(0, 0, 1), Vector3(540, 960, 30), Vector3(1000, 200, 7.5f), Vector3(17, 1900, 300)}) {
            // The z given here is the depth to place the point at, so the way back must return it
            // along with the pixel.
            Vector3 world = camera->ScreenToWorldPoint(screen);
            ExpectNear(camera->WorldToScreenPoint(world), screen, 0.05f,
                       ortho ? "orthographic" : "perspective");
        }
    }
}

TEST_F(ProjectionTest, AScreenRayStartsOnTheNearPlaneAndPassesThroughThePointShownThere) {
    Camera* camera = MakeCamera({0, 10, -10}, Quaternion::Euler(45, 0, 0));
    Engine::Ray centre = camera->ScreenPointToRay({540, 960, 0});
    ExpectNear(centre.direction, camera->transform().forward(), 1e-5f);
    // Projects the origin's offset from the camera onto the view direction, which must equal the
    // near distance.
    EXPECT_NEAR(Vector3::Dot(centre.origin - camera->transform().position(), camera->transform().forward()),
                camera->nearClipPlane, 1e-4f);

    Vector3 target{4, 0, 3};
    Vector3 screen = camera->WorldToScreenPoint(target);
    Engine::Ray ray = camera->ScreenPointToRay(screen);
    // The distance along the ray to the point nearest the target. If the ray missed the target,
    // GetPoint would return a point off to its side.
    float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-3f);

    camera->orthographic = true;
    // Taken at the corner, where a perspective ray would fan out from forward; orthographic rays
    // stay parallel.
    Engine::Ray parallel = camera->ScreenPointToRay({0, 0, 0});
    ExpectNear(parallel.direction, camera->transform().forward(), 1e-5f);
}

TEST_F(ProjectionTest, TheAspectFollowsTheScreen) {
    Camera* camera = MakeCamera({0, 0, 0}, Quaternion::identity());
    // Changed after the camera exists, so an aspect stored at creation would fail here.
    Engine::Screen::SetResolution(1920, 1080);
    EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 4}), {960, 540, 4}, 0.01f);
}

TEST_F(ProjectionTest, MainIsTheFirstEnabledCameraMarkedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = MakeCamera({}, Quaternion::identity());
    EXPECT_EQ(Camera::main(), nullptr) << "an unmarked camera is not main";
    Camera* first = MakeCamera({}, Quaternion::identity());
    first->isMain = true;
    Camera* second = MakeCamera({}, Quaternion::identity());
    second->isMain = true;
    EXPECT_EQ(Camera::main(), first);
    // Covers both ways a marked camera drops out: its component disabled here, and its whole
    // object inactive below.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)ui;
}

} // namespace
