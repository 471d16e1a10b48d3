/*
 * Plays the shrine's building cinematic frame by frame and checks when the creature emerges, when
 * the camera and the controls come back and how the rewards are thrown. The first level turns off
 * the controls, the interaction area and the interface, waits three seconds, fades to black and
 * then triggers the creature's animation. Events in that animation call the loot thrower, whose
 * stacks show up as resource claims. A shrine loaded as built, or one gaining a later level, skips
 * the cinematic. The tests read the outcome from the animator's call history, the active camera
 * and static flags.
 */
#include "game/base/shrine/KrakenShrine.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/camera/RegisterCameraComponents.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/base/controls/RegisterBaseControlsComponents.h"
#include "game/base/shrine/Kraken.h"
#include "game/base/shrine/KrakenLootThrower.h"
#include "game/ui/UIObjective.h"
#include "game/ui/core/UIManager.h"
#include "tests/support/game/BuildingTestScene.h"

namespace BuildingTests {
namespace {

// The follow and cinematic views of the base rig.
const char* kRig = R"({ "objects": [
    { "id": "main", "name": "Main Camera", "components": [
        { "type": "Camera", "fields": { "isMain": true } },
        { "type": "CameraBrain", "fields": { "defaultBlendDuration": 1 } },
        { "type": "CameraManager", "fields": {
            "cameraMap": {
                "0": { "ref": "follow", "component": "VirtualCamera" },
                "4": { "ref": "cinematic", "component": "VirtualCamera" } },
            "mainCamera": { "ref": "main", "component": "Camera" },
            "revealCameraTemplate": { "template": "test/revealCamera" } } } ] },
    { "id": "follow", "name": "FollowCam", "components": [ { "type": "VirtualCamera" } ] },
    { "id": "cinematic", "name": "CinematicCam", "components": [ { "type": "VirtualCamera" } ] } ] })";

// A shrine with its creature and area, the camera rig and an interface with its black fade, in
// frames of 0.125 s so every wait ends on a whole frame.
class KrakenShrineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The objective state and the controls flag are static and outlive a test, so they are set
        // here and put back in TearDown(). A test that ended in mid-cinematic would otherwise
        // leave the controls off for the next one.
        UIObjective::ResetForTests();
        Controls::Enabled = true;
        // The rig names its components by type and refers to the reveal camera template by name,
        // so the registrations and the template come before the load.
        Engine::RegisterCameraComponents(base.w.registry());
        RegisterBaseControlsComponents(base.w.registry());
        base.w.world.templates().Add("test/revealCamera", nlohmann::json::parse(R"({ "name": "RevealCamera",
            "components": [ { "type": "VirtualCamera" } ] })"));
        base.w.Load(kRig);
        cameras = base.w.world.FindObjectOfType<CameraManager>();
        The::CameraManager = cameras;
        // The tests take a return to the follow view as the end of the cinematic, so every test
        // has to begin in that view.
        cameras->SetActiveCamera(GameCamera::Follow, true);

        Engine::GameObject* canvas = base.w.world.CreateGameObject("Canvas");
        group = canvas->AddComponent<Engine::CanvasGroup>();
        ui = canvas->AddComponent<UIManager>();
        Engine::GameObject* fade = base.w.world.CreateGameObject("BlackFade", &canvas->transform());
        fade->SetActive(false);
        ui->blackFade = fade->AddComponent<Engine::Image>();
        The::UIManager = ui;
        // 0.125 is a power of two, so float sums of it are exact and the frame numbers below do
        // not drift: 3 s are 24 frames, 6 s are 48.
        base.w.frameDelta = 0.125f;

        // The 2 is the index under which the tests write this shrine's saved level.
        shrine = base.AddBuilding<KrakenShrine>("Shrine", Building::Type::CthulhuStatue, 2,
                                                UpgradeData({{{{Resource::Type::Wood, 5}}, {}}}));
        Engine::GameObject* creature = base.w.world.CreateGameObject("Kraken", &shrine->transform());
        animator = creature->AddComponent<Engine::Animator>();
        kraken = creature->AddComponent<Kraken>();
        kraken->animator = animator;
        shrine->kraken = kraken;
        // The built position (z 6) differs from the authored one (z 2), so the area's place tells
        // whether the shrine was treated as built.
        shrine->interactionAreaPosWhenBuilt = {0, 0, 6};
        shrine->interactionArea->transform().SetLocalPosition({0, 0, 2});
    }
    void TearDown() override {
        UIObjective::ResetForTests();
        Controls::Enabled = true;
    }

    // Names of the triggers set so far, in call order. Other kinds of animator call are left out,
    // and the list grows until ClearHistory() is called.
    std::vector<std::string> Triggers() const {
        std::vector<std::string> names;
        for (const auto& call : animator->history())
            if (call.kind == Engine::AnimatorCall::Kind::SetTrigger) names.push_back(call.name);
        return names;
    }
    Engine::GameObject& Area() const { return shrine->interactionArea->gameObject(); }

    BaseWorld base;
    CameraManager* cameras = nullptr;
    Engine::CanvasGroup* group = nullptr;
    UIManager* ui = nullptr;
    KrakenShrine* shrine = nullptr;
    Engine::Animator* animator = nullptr;
    Kraken* kraken = nullptr;
};

TEST_F(KrakenShrineTest, ABaseLoadedWithTheShrineBuiltShowsTheCreatureIdleAndNoCinematic) {
    // The level has to be saved before Init(), which reads it and sets the shrine up as built.
    SaveController::Base().GetBuildingSave(2).lvl = 1;
    base.manager->Init();
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"IsActive"}));
    EXPECT_TRUE(Area().activeSelf());
    EXPECT_EQ(Area().transform().localPosition(), (Engine::Vector3{0, 0, 6}));
    // Forty frames are 5 s, past frame 28, where a cinematic would have brought the creature up.
    base.w.Step(40);
    EXPECT_TRUE(Controls::Enabled);
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::Follow);
}

TEST_F(KrakenShrineTest, AnUnbuiltShrineKeepsItsCreatureAndAreaAsAuthored) {
    base.manager->Init();
    EXPECT_TRUE(Triggers().empty());
    EXPECT_EQ(Area().transform().localPosition(), (Engine::Vector3{0, 0, 2}));
}

TEST_F(KrakenShrineTest, ASecondLevelPlaysNoCinematic) {
    SaveController::Base().GetBuildingSave(2).lvl = 1;
    base.manager->Init();
    // Init() has already set the idle trigger for the built shrine. Clearing it leaves Triggers()
    // with what the level-up itself causes, which must be nothing.
    animator->ClearHistory();
    shrine->LevelUp();
    EXPECT_EQ(shrine->GetLevel(), 2);
    EXPECT_TRUE(Controls::Enabled);
    EXPECT_FALSE(UIObjective::pause);
    base.w.Step(40);
    EXPECT_TRUE(Triggers().empty());
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::Follow);
}

TEST_F(KrakenShrineTest, BuildingTheShrineEmergesTheCreatureAfterThreeSecondsAndTheFadeThenGivesControlsBack) {
    base.manager->Init();
    shrine->LevelUp();
    // These checks run before any frame is stepped, so LevelUp() itself has to turn everything
    // off, not the routine some frames later.
    EXPECT_FALSE(Controls::Enabled);
    EXPECT_FALSE(Area().activeSelf());
    EXPECT_TRUE(UIObjective::pause) << "the objective card waits for the cinematic";
    EXPECT_FALSE(group->interactable);

    // 3 s are 24 frames; the fade to black starts there and, with 0.4 s, ends in frame 27; the
    // routine goes on in the next frame.
    int emergedAt = 0;
    int controlsBackAt = 0;
    int cinematicEndedAt = 0;
    // The loop stops when the controls return. If they came back before the camera did,
    // cinematicEndedAt would still be 0 and the checks below would fail.
    for (int frame = 1; frame <= 200 && controlsBackAt == 0; ++frame) {
        base.w.Step(1);
        if (emergedAt == 0 && !Triggers().empty()) emergedAt = frame;
        // The follow view is also active before the creature emerges, so without the test on
        // emergedAt the end would be recorded in frame 1.
        if (cinematicEndedAt == 0 && emergedAt != 0 && cameras->GetActiveGameCamera() == GameCamera::Follow)
            cinematicEndedAt = frame;
        if (Controls::Enabled) controlsBackAt = frame;
    }
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"Emerge"}));
    EXPECT_EQ(emergedAt, 28);
    // The cinematic's 6 s run from frame 28 to frame 75, and its 2 s hold 16 frames more.
    EXPECT_EQ(cinematicEndedAt, 91);
    EXPECT_EQ(controlsBackAt, cinematicEndedAt) << "controls stay off until the cinematic ends";
    EXPECT_TRUE(Area().activeSelf());
    EXPECT_EQ(Area().transform().localPosition(), (Engine::Vector3{0, 0, 6}));
    EXPECT_FALSE(UIObjective::pause);
    EXPECT_TRUE(group->interactable);
}

// Records the resources claimed, one entry per stack.
class ClaimRecorder {
public:
    // Listens from construction to destruction. The handler captures this and the event is static,
    // so it must be removed before the recorder goes away, or a later claim would write into a
    // dead object.
    ClaimRecorder() {
        _handler = GameEvents::OnResourceAmountChangedBy.Add(
            [this](Resource::Type type, int amount) { claims.emplace_back(type, amount); });
    }
    ~ClaimRecorder() { GameEvents::OnResourceAmountChangedBy.Remove(_handler); }
    std::vector<std::pair<Resource::Type, int>> claims;

private:
    int _handler = 0;
};

TEST_F(KrakenShrineTest, EachThrowCastsHalfOfEveryRewardAboveOneAsSingleStacks) {
    auto* thrower = kraken->gameObject().AddComponent<KrakenLootThrower>();
    thrower->throwFrom = &kraken->transform();
    // Half of 5 pumpkins comes out as two stacks of 1. The single wood is not above one, so it is
    // not thrown.
    thrower->SetRewards({{Resource::Type::Pumpkin, 5}, {Resource::Type::Wood, 1}});
    ClaimRecorder recorder;

    // No loot template here, so each stack is claimed as it is thrown.
    thrower->ThrowLoot(0);
    const std::vector<std::pair<Resource::Type, int>> twoPumpkins = {{Resource::Type::Pumpkin, 1},
                                                                      {Resource::Type::Pumpkin, 1}};
    EXPECT_EQ(recorder.claims, twoPumpkins);
    Engine::AnimationEvent event;
    event.functionName = "ThrowLoot";
    // The int parameter becomes the argument of ThrowLoot(), here 1 where the direct call passed
    // 0. This throw adds two more pumpkins, which makes four claims.
    event.intParameter = 1;
    EXPECT_EQ(animator->FireEvent(event), 1) << "the creature's animation calls the thrower";
    EXPECT_EQ(recorder.claims.size(), 4u);
}

TEST_F(KrakenShrineTest, TheEmergeAnimationThrowsTheRewardsFromBothTentaclesDuringTheCinematic) {
    animator->states = {"Submerged", "Emerge", "Idle"};
    animator->transitions = {{"Emerge", "Emerge"}, {"IsActive", "Idle"}};
    // Times are seconds after the state is entered. The two events pass 0 and 1, one for each
    // tentacle.
    animator->stateEvents["Emerge"] = {{2.0f, "ThrowLoot", 0, 0.0f, ""}, {3.0f, "ThrowLoot", 1, 0.0f, ""}};
    auto* thrower = kraken->gameObject().AddComponent<KrakenLootThrower>();
    thrower->throwFrom = &kraken->transform();
    thrower->SetRewards({{Resource::Type::Pumpkin, 5}});
    ClaimRecorder recorder;
    base.manager->Init();
    shrine->LevelUp();

    // "Emerge" is set in frame 28 and entered by the animator in frame 29; its 2 s and 3 s are 16
    // and 24 frames later, both inside the cinematic that ends in frame 91.
    std::vector<int> claimedAt;
    for (int frame = 1; frame <= 100; ++frame) {
        const size_t before = recorder.claims.size();
        base.w.Step(1);
        // Both stacks of a throw are claimed in the same frame, so a throw adds one entry here
        // although the recorder grows by two.
        if (recorder.claims.size() != before) claimedAt.push_back(frame);
        if (frame == 29) {
            EXPECT_EQ(animator->currentState(), "Emerge");
        }
    }
    // The state is entered in frame 29, so the throws fall in frames 29 + 16 = 45 and 29 + 24 =
    // 53.
    EXPECT_EQ(claimedAt, (std::vector<int>{45, 53}));
    EXPECT_EQ(recorder.claims.size(), 4u) << "two single pumpkins per tentacle";
    EXPECT_FALSE(base.w.log->Contains("has no receiver"));
}

} // namespace
} // namespace BuildingTests
