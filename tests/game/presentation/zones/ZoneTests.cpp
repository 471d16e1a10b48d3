/*
 * Checks how corruption zones reach the shaders and how scene objects react to them. The feeder
 * components write centres, radii and texture choices into global shader values, and the tests
 * step a headless world and read those globals back. Other tests call the switcher and the
 * corruptible object directly, with a faction or a radius. Shader globals and the corruption
 * manager are static state, so the fixture clears them on both sides of each test. The last test
 * checks the frustum math alone, without the fixture.
 */
#include "game/presentation/zones/Corruptible.h"
#include "game/presentation/zones/CorruptionDebug.h"
#include "game/presentation/zones/CorruptionManager.h"
#include "game/presentation/zones/FactionObjectSwitcher.h"
#include "game/presentation/zones/MultiCorruptionDebug.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Frustum.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

using Engine::Shader;
using Engine::Vector3;
using Engine::Vector4;

class ZoneTest : public ::testing::Test {
protected:
    ZoneTest() {
        Shader::ResetForTests();
        CorruptionManager::ResetForTests();
    }
    ~ZoneTest() override {
        Shader::ResetForTests();
        CorruptionManager::ResetForTests();
    }
    // Places a marker at (5, 0, 5) and a feeder that watches its transform. The marker comes back
    // through the reference, so that a test can move or scale it later.
    CorruptionDebug* MakeFeeder(Engine::GameObject*& playerMarker) {
        playerMarker = h.Load(R"({"objects": [{"name": "PlayerZone", "transform": {"position": [5, 0, 5]}}]})")[0];
        auto* feeder = h.world.CreateGameObject("Zones")->AddComponent<CorruptionDebug>();
        feeder->playerZone.Reset(&playerMarker->transform());
        return feeder;
    }
    TestSupport::HeadlessWorld h;
};

TEST_F(ZoneTest, AMarkerThatNeverMovesPushesNothing) {
    // The value 42 is a sentinel: a push by the feeder in one of the three frames would overwrite
    // it.
    Shader::SetGlobalFloat("_PlayerRadius", 42.0f);
    Engine::GameObject* marker = nullptr;
    MakeFeeder(marker);
    h.Step(3);
    EXPECT_EQ(Shader::GetGlobalFloat("_PlayerRadius"), 42.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_PlayerCenter"), Vector4());
}

TEST_F(ZoneTest, AMovedMarkerIsPushedEveryFrameFromThenOn) {
    Engine::GameObject* marker = nullptr;
    MakeFeeder(marker);
    // This frame lets the feeder see the marker at its starting scale, so the next one counts as a
    // change. The scale of 6 then arrives unchanged as the radius.
    h.Step(1);
    marker->transform().SetLocalScale({6, 1, 6});
    h.Step(1);
    EXPECT_EQ(Shader::GetGlobalFloat("_PlayerRadius"), 6.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_PlayerCenter"), Vector4(5, 0, 5, 0));
    // Wiping the global without touching the marker shows that, after the first change, the feeder
    // pushes in later frames too and not just on a change.
    Shader::SetGlobalFloat("_PlayerRadius", 0.0f);
    h.Step(1);
    EXPECT_EQ(Shader::GetGlobalFloat("_PlayerRadius"), 6.0f);
    EXPECT_EQ(CorruptionManager::playerRadius, 6.0f);
}

TEST_F(ZoneTest, CorruptWithoutAnEnemyObjectShowsOnlyThePlayerObject) {
    auto* switcher = h.world.CreateGameObject("Switcher")->AddComponent<FactionObjectSwitcher>();
    auto* neutral = h.world.CreateGameObject("Neutral");
    auto* player = h.world.CreateGameObject("Player");
    switcher->neutralObj.Reset(neutral);
    switcher->playerObj.Reset(player);
    switcher->Corrupt(Faction::Player);
    EXPECT_FALSE(neutral->activeSelf());
    EXPECT_TRUE(player->activeSelf());
    // The enemy reference was left unset. The call must cope with that and still hide the object
    // of the previous owner, which leaves nothing visible.
    switcher->Corrupt(Faction::Enemy);
    EXPECT_FALSE(neutral->activeSelf());
    EXPECT_FALSE(player->activeSelf());
}

// Records the virtual notifications in order, so that they can be compared with what the callback
// was told.
class TestCorruptible : public Corruptible {
public:
    std::vector<CorruptionState> became;
    void OnBecameNeutral() override { became.push_back(CorruptionState::Neutral); }
    void OnBecameMixed() override { became.push_back(CorruptionState::Mixed); }
    void OnBecameCorrupted() override { became.push_back(CorruptionState::Corrupted); }
};

TEST_F(ZoneTest, ARadiusCoveringOnlyTheClosestPointIsMixed) {
    // A unit box centred at (10, 0, 0): closest point x = 9.5, furthest along +x at 10.5.
    auto* object = h.world.CreateGameObject("Hut");
    object->transform().SetPosition({10, 0, 0});
    object->AddComponent<Engine::MeshRenderer>();
    auto* c = object->AddComponent<TestCorruptible>();
    h.Step(1);
    EXPECT_NEAR(c->GetClosestPointToCenter().x, 9.5f, 1e-4f);
    EXPECT_NEAR(c->GetFurthestPointFromCenter().x, 10.5f, 1e-4f);
    // The radius is compared with both ends of the box: 9 falls short of 9.5, 10 lies between 9.5
    // and 10.5, and 11 passes the far end.
    EXPECT_EQ(c->GetCorruptionStateByRadius(9.0f), CorruptionState::Neutral);
    EXPECT_EQ(c->GetCorruptionStateByRadius(10.0f), CorruptionState::Mixed);
    EXPECT_EQ(c->GetCorruptionStateByRadius(11.0f), CorruptionState::Corrupted);
    std::vector<CorruptionState> told;
    c->onCorruptionStateChanged = [&told](CorruptionState s) { told.push_back(s); };
    c->UpdateCorruptionState(10.0f);
    // The repeated radius causes no second Mixed notice, because only a change of state is
    // reported. The callback and the virtual methods must see the same sequence.
    c->UpdateCorruptionState(10.0f);
    c->UpdateCorruptionState(11.0f);
    EXPECT_EQ(told, (std::vector<CorruptionState>{CorruptionState::Mixed, CorruptionState::Corrupted}));
    EXPECT_EQ(c->became, told);
}

class MultiZoneTest : public ZoneTest {
protected:
    // From a height of 30 and a pitch of 30 degrees down, the centre of view meets the ground
    // about 52 units ahead, near z = -8. Points around the origin are therefore in sight. The
    // component is not handed this camera, so it has to be marked as the main one.
    Engine::Camera* MakeCamera() {
        auto* object = h.world.CreateGameObject("Main Camera");
        object->transform().SetPosition({0, 30, -60});
        object->transform().SetEulerAngles({30, 0, 0});
        auto* cam = object->AddComponent<Engine::Camera>();
        cam->isMain = true;
        return cam;
    }
};

// Draws the first value after seed 99 twice, the second time with the component created in
// between. If the zones were drawn from the shared stream, the two values would differ.
TEST_F(MultiZoneTest, CreatingItLeavesTheSharedRandomStreamAlone) {
    Engine::Random::InitState(99);
    const float without = Engine::Random::value();
    Engine::Random::InitState(99);
    h.world.CreateGameObject("Zones")->AddComponent<MultiCorruptionDebug>();
    EXPECT_EQ(Engine::Random::value(), without);
}

TEST_F(MultiZoneTest, TheSameZonesEveryTimeAndNoTextureArrayWithoutTextures) {
    auto* first = h.world.CreateGameObject("A")->AddComponent<MultiCorruptionDebug>();
    // This is a copy, so it cannot change with the first component when the second is created.
    const auto centers = first->_centers;
    auto* second = h.world.CreateGameObject("B")->AddComponent<MultiCorruptionDebug>();
    EXPECT_EQ(second->_centers, centers);
    for (int i = 0; i < MultiCorruptionDebug::MAX_SPHERES; ++i) {
        EXPECT_EQ(centers[i].y, 0.0f);
        // The squared distance limit of 2500 keeps the centres within 50 units of the origin on
        // the ground plane.
        EXPECT_LE(centers[i].x * centers[i].x + centers[i].z * centers[i].z, 2500.0f);
        EXPECT_GE(first->_sqrRadii[i], 4.0f);
        EXPECT_LE(first->_sqrRadii[i], 8.0f);
        EXPECT_EQ(first->_textureIds[i], 0.0f);
    }
    EXPECT_FALSE(Shader::HasGlobalTextureArray(Shader::PropertyToID("_SphereTextures")));
    EXPECT_EQ(Shader::GetGlobalVectorArray("_SpherePositions").size(), 20u);
}

TEST_F(MultiZoneTest, TexturesMakeAnArrayAndIdsWithinIt) {
    auto* object = h.world.CreateGameObject("Zones");
    // The object stays inactive until the textures are assigned, because the component builds its
    // arrays when it becomes active. No frame is stepped before the globals are read.
    object->SetActive(false);
    auto* zones = object->AddComponent<MultiCorruptionDebug>();
    zones->sphereTextures = {"moss", "ash"};
    object->SetActive(true);
    EXPECT_EQ(Shader::GetGlobalTextureArray("_SphereTextures"), (std::vector<std::string>{"moss", "ash"}));
    for (float id : zones->_textureIds) EXPECT_TRUE(id == 0.0f || id == 1.0f);
}

TEST_F(MultiZoneTest, TheVisibleListHoldsTheSlotsTheCameraSees) {
    MakeCamera();
    auto* zones = h.world.CreateGameObject("Zones")->AddComponent<MultiCorruptionDebug>();
    zones->_centers[0] = {0, 0, 0, 0};         // in front
    zones->_centers[1] = {0, 0, -200, 0};      // behind the camera
    zones->_centers[2] = {400, 0, 10, 0};      // far off to the side
    for (int i = 3; i < 20; ++i) zones->_centers[i] = {0, 0, -300, 0};
    // Slot 7 has to be set after the loop, which has just moved it behind the camera.
    zones->_centers[7] = {5, 0, 20, 0};
    h.Step(1);
    EXPECT_EQ(Shader::GetGlobalFloat("_VisibleSphereCount"), 2.0f);
    const auto visible = Shader::GetGlobalFloatArray("_VisibleSpheres");
    // The array keeps its full 20 entries, and the count tells how many are valid. Those at the
    // front are slot numbers, here 0 and 7, in ascending order.
    ASSERT_EQ(visible.size(), 20u);
    EXPECT_EQ(visible[0], 0.0f);
    EXPECT_EQ(visible[1], 7.0f);
}

TEST(GeometryUtility, ABoxPassesInsideTheViewAndFailsBehindOrBeyondFar) {
    TestSupport::HeadlessWorld h;
    auto* cam = h.world.CreateGameObject("Cam")->AddComponent<Engine::Camera>();
    cam->farClipPlane = 100.0f;
    const auto planes = Engine::GeometryUtility::CalculateFrustumPlanes(*cam);
    EXPECT_TRUE(Engine::GeometryUtility::TestPlanesAABB(planes, Engine::Bounds({0, 0, 10}, {1, 1, 1})));
    EXPECT_FALSE(Engine::GeometryUtility::TestPlanesAABB(planes, Engine::Bounds({0, 0, -10}, {1, 1, 1})));
    EXPECT_FALSE(Engine::GeometryUtility::TestPlanesAABB(planes, Engine::Bounds({0, 0, 150}, {1, 1, 1})));
    EXPECT_FALSE(Engine::GeometryUtility::TestPlanesAABB(planes, Engine::Bounds({100, 0, 10}, {1, 1, 1})));
    // The centre lies 0.2 beyond the far plane at 100, but the near side of the box reaches back
    // inside. A box fails only when it is wholly outside a plane.
    EXPECT_TRUE(Engine::GeometryUtility::TestPlanesAABB(planes, Engine::Bounds({0, 0, 100.2f}, {1, 1, 1})));
}

}  // namespace
