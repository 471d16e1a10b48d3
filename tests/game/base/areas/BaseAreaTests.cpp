/*
 * Checks how a buyable area ties its parts together: the blocker with its lock sign and collider,
 * the fields that regrow faster with followers, and the camera overview after a level-up. SetUp
 * builds the area, blocker, worship place and fields and announces the game load, but leaves
 * base.manager->Init() to the tests, so that each can first set the player level, the save or the
 * tuning key. After Init the tests raise the events themselves and read the result from the lock
 * sign, the fields or the camera manager.
 */
#include "game/base/areas/BaseArea.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/camera/RegisterCameraComponents.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "game/base/areas/BaseAreaBlocker.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/RegisterBaseControlsComponents.h"
#include "game/base/farms/FarmField.h"
#include "game/base/worship/WorshipPlace.h"
#include "game/base/worship/WorshipperSpot.h"
#include "game/publisher/HalvaneManager.h"
#include "tests/support/game/BuildingTestScene.h"

namespace BuildingTests {
namespace {

// A military area bought with 10 wood from player level 1, with its blocker (a disabled collider
// and a lock sign), a worship place of six spots and two fields, one of them inactive.
class BaseAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        HalvaneSpace::HalvaneManager::ResetForTests();
        area = base.AddBuilding<BaseArea>("MilitaryArea", Building::Type::MilitaryArea, 401,
                                          UpgradeData({{{{Resource::Type::Wood, 10}}, {PlayerLevelAtLeast(1)}}}));
        Engine::GameObject* blockerObject = base.w.world.CreateGameObject("Blocker", &area->transform());
        blocker = blockerObject->AddComponent<BaseAreaBlocker>();
        collider = base.w.world.CreateGameObject("Wall", &blockerObject->transform())->AddComponent<Engine::BoxCollider>();
        // The collider starts disabled, so finding it enabled later proves that the area switched
        // it on.
        collider->SetEnabled(false);
        lockSign = base.w.world.CreateGameObject("Lock", &blockerObject->transform());
        blocker->lockObject = lockSign;
        area->areaBlocker = blocker;

        Engine::GameObject* placeObject = base.w.world.CreateGameObject("WorshipPlace", &area->transform());
        place = placeObject->AddComponent<WorshipPlace>();
        for (int i = 0; i < 6; ++i) {
            spots[i] = base.w.world.CreateGameObject("Spot", &placeObject->transform())->AddComponent<WorshipperSpot>();
        }
        // The area found its worship place when it was enabled; it sits under the area only now.
        area->gameObject().SetActive(false);
        area->gameObject().SetActive(true);
        fields[0] = AddField("FieldA");
        fields[1] = AddField("FieldB");
        // An inactive field still belongs to the area, and the bonus tests expect it to get the
        // same factor as the active one.
        fields[1]->gameObject().SetActive(false);
        // The worship place takes its spots when the game has loaded, before the base initialises.
        GameEvents::OnGameLoaded.Invoke();
    }
    // The tuning values are shared state, so they are put back here as well, or a key set by one
    // test would reach the next.
    void TearDown() override { HalvaneSpace::HalvaneManager::ResetForTests(); }

    FarmField* AddField(const std::string& name) {
        Building* field = base.AddBuilding(name, Building::Type::PumpkinField, 0, nullptr);
        // The field is moved under the area because the area's bonus goes to the fields below it;
        // this has to happen before Init.
        field->transform().SetParent(&area->transform());
        return field->gameObject().AddComponent<FarmField>();
    }

    void SeatFollowers(int count) {
        // The count must not exceed six, the number of spots.
        for (int i = 0; i < count; ++i) spots[i]->ToggleActive(true);
    }

    BaseWorld base;
    BaseArea* area = nullptr;
    BaseAreaBlocker* blocker = nullptr;
    Engine::BoxCollider* collider = nullptr;
    Engine::GameObject* lockSign = nullptr;
    WorshipPlace* place = nullptr;
    WorshipperSpot* spots[6] = {};
    FarmField* fields[2] = {};
};

TEST_F(BaseAreaTest, ABuyableAreaShowsNoLockAndItsBlockerColliderIsOn) {
    // Level 1 meets the upgrade's only condition. No wood is handed out here, so the lock hides
    // without the price being in the player's inventory.
    SaveController::Player().level = 1;
    base.manager->Init();
    EXPECT_FALSE(lockSign->activeSelf()) << "the upgrade can act, so the area reads open";
    EXPECT_TRUE(collider->enabled()) << "the way stays closed until the next stage is shown";
}

TEST_F(BaseAreaTest, TheLockReturnsAtTheNextObjectiveStartOnceNothingCanAct) {
    SaveController::Player().level = 1;
    base.manager->Init();
    ASSERT_FALSE(lockSign->activeSelf());

    // Level 0 breaks the condition after the area has already opened. The sign is checked before
    // and after the event, to show that the event and not the level change brings it back.
    SaveController::Player().level = 0;
    EXPECT_FALSE(lockSign->activeSelf()) << "the lock follows objective starts, not every frame";
    ObjectiveController::OnBeforeObjectiveStarted.Invoke();
    EXPECT_TRUE(lockSign->activeSelf());
}

TEST_F(BaseAreaTest, ABuiltAreaStaysOpenWhenNothingCanAct) {
    // The saved level has to be written before Init. With level 0 the player fails the condition,
    // so only the level already bought keeps the sign away.
    SaveController::Base().GetBuildingSave(401).lvl = 1;
    SaveController::Player().level = 0;
    base.manager->Init();
    EXPECT_FALSE(lockSign->activeSelf());
}

TEST_F(BaseAreaTest, AnAreaThatCannotBeBoughtShowsTheLockFromTheStart) {
    SaveController::Player().level = 0;
    base.manager->Init();
    EXPECT_TRUE(lockSign->activeSelf());
}

struct FactorCase {
    const char* name;
    int followers;
    float factor;
};

// Each follower takes 0.2 off the factor: three give 1 - 0.6, written as 0.39999998 because the
// comparison is exact and float arithmetic ends there. Five reach 0, and a sixth must not push it
// down to -0.2.
const FactorCase kFactorCases[] = {
    {"NoFollowers", 0, 1.0f},
    {"ThreeFollowers", 3, 0.39999998f},
    {"FiveFollowers", 5, 0.0f},
    {"SixFollowers", 6, 0.0f},
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class WorshipBonus : public BaseAreaTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(WorshipBonus, EveryFieldOfTheAreaRegrowsFasterPerFollower) {
    base.manager->Init();
    SeatFollowers(GetParam().followers);
    // The event is raised by hand after Init, when the area already listens and knows its fields.
    place->onFollowerCountChanged.Invoke(GetParam().followers);
    for (FarmField* field : fields) EXPECT_EQ(field->RespawnTimeFactor(), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Followers, WorshipBonus, ::testing::ValuesIn(kFactorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseAreaTest, FollowersSeatedBeforeTheBaseInitialisesGiveTheirBonusAtOnce) {
    // Seated at game load: the count is announced before the area knows its fields, and never changes.
    SeatFollowers(3);
    base.manager->Init();
    // No event is raised after Init here, so the area must have asked for the current count on its
    // own.
    for (FarmField* field : fields) EXPECT_EQ(field->RespawnTimeFactor(), 0.39999998f);
}

TEST_F(BaseAreaTest, ADisabledAreaNoLongerFollowsTheWorshipPlace) {
    base.manager->Init();
    area->gameObject().SetActive(false);
    // Five followers would bring the factor down to 0 if the area were still listening; 1 shows
    // that it is not.
    place->onFollowerCountChanged.Invoke(5);
    for (FarmField* field : fields) EXPECT_EQ(field->RespawnTimeFactor(), 1.0f);
}

TEST_F(BaseAreaTest, TheTuningKeySetsTheBonusPerFollower) {
    HalvaneSpace::HalvaneManager::remoteConfig.regrowth_boost_percent_per_worshipper = 0.25f;
    base.manager->Init();
    // Two followers at 0.25 each give 1 - 0.5 = 0.5, where the default step would give 0.6.
    place->onFollowerCountChanged.Invoke(2);
    EXPECT_EQ(fields[0]->RespawnTimeFactor(), 0.5f);
}

// The base rig's follow and overview views, in frames of 0.25 s so the waits end on whole frames.
const char* kRig = R"({ "objects": [
    { "id": "main", "name": "Main Camera", "components": [
        { "type": "Camera", "fields": { "isMain": true } },
        { "type": "CameraBrain", "fields": { "defaultBlendDuration": 1 } },
        { "type": "CameraManager", "fields": {
            "cameraMap": {
                "0": { "ref": "follow", "component": "VirtualCamera" },
                "6": { "ref": "overview", "component": "VirtualCamera" } },
            "mainCamera": { "ref": "main", "component": "Camera" },
            "revealCameraTemplate": { "template": "test/revealCamera" } } } ] },
    { "id": "follow", "name": "FollowCam", "components": [ { "type": "VirtualCamera" } ] },
    { "id": "overview", "name": "OverviewCam", "components": [ { "type": "VirtualCamera" } ] } ] })";

TEST_F(BaseAreaTest, LevellingUpShowsTheAreaFromItsOverviewPointForTwoSeconds) {
    // The component types and the reveal camera template are registered before the rig is loaded,
    // because the rig's JSON refers to them by name.
    Engine::RegisterCameraComponents(base.w.registry());
    RegisterBaseControlsComponents(base.w.registry());
    base.w.world.templates().Add("test/revealCamera", nlohmann::json::parse(R"({ "name": "RevealCamera",
        "components": [ { "type": "VirtualCamera" } ] })"));
    base.w.Load(kRig);
    CameraManager* cameras = base.w.world.FindObjectOfType<CameraManager>();
    The::CameraManager = cameras;
    cameras->SetActiveCamera(GameCamera::Follow, true);
    base.w.frameDelta = 0.25f;
    area->overviewCamPos = {40, 30, -20};
    SaveController::Player().level = 1;
    base.manager->Init();

    area->LevelUp();
    // No frame is stepped between LevelUp and these checks, so the switch and the camera's new
    // position must take effect within the call.
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::AreaOverview);
    const Engine::Vector3 at = cameras->GetVirtualCamera(GameCamera::AreaOverview)->transform().position();
    EXPECT_EQ(at, (Engine::Vector3{40, 30, -20}));
    EXPECT_TRUE(area->IsOverviewPlaying());

    // Seven frames are 1.75 s and the eighth completes the 2 s. Three more reach 2.75 s with the
    // overview still playing, and the last one ends it at 3 s.
    base.w.Step(7);
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::AreaOverview);
    base.w.Step(1);
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::Follow) << "back to the player after 2 s";
    base.w.Step(3);
    EXPECT_TRUE(area->IsOverviewPlaying());
    base.w.Step(1);
    EXPECT_FALSE(area->IsOverviewPlaying()) << "the overview ends 1 s after the return";
    EXPECT_EQ(SaveController::Base().GetBuildingSave(401).lvl, 1);
}

} // namespace
} // namespace BuildingTests
