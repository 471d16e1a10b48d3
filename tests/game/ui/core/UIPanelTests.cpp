/*
 * Checks how the manager switches panels, fades the whole interface and the black overlay, and
 * reserves space for the banner. Each test builds the scene, calls the manager or a panel, and
 * then steps single frames to catch the state just before and just after an animation ends. Panel
 * animations run in unscaled time and the interface fade in game time, so the two react
 * differently to a time scale of zero. The frame counts depend on the fixture: a panel's quarter
 * second takes four frames in the first one, while the fade tests use frames of a tenth of a
 * second.
 */
#include "tests/game/ui/core/UITestScene.h"

#include "engine/camera/Camera.h"
#include "engine/time/Awaitables.h"
#include "engine/time/Routine.h"

namespace UITests {
namespace {

class PanelTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Build();
        // Four frames let the default panel's show animation finish, so the tests start with a
        // panel that already takes input. Without them the first test would find it still fading.
        w.Step(4);
    }
    Engine::CanvasGroup* GroupOf(UIPanel* panel) { return panel->GetCanvasGroup(); }
    Engine::Camera* MainCamera() { return The::CameraManager->GetMainCamera(); }
};

TEST_F(PanelTest, TheDefaultPanelIsShownAtTheFirstFrameAndTakesInputWhenItsShowEnds) {
    EXPECT_EQ(manager->GetActivePanel(), Base());
    EXPECT_TRUE(GroupOf(Base())->interactable);
    EXPECT_FLOAT_EQ(GroupOf(Base())->alpha(), 1.0f);
}

TEST_F(PanelTest, APanelFadesInOverAQuarterSecondOfUnscaledTimeAndTakesInputOnlyAtItsEnd) {
    // With the time scale at zero an animation in game time would never advance, so any progress
    // below proves that unscaled time is used.
    scenes->SetTimeScale(0.0f);
    OtherPanel* other = manager->ShowPanel<OtherPanel>(true);
    ASSERT_EQ(other, Other());
    EXPECT_EQ(GroupOf(other)->alpha(), 0.0f);
    w.Step(2);
    // Two of four frames is half the duration. OutQuad at 0.5 gives 1 - 0.5 * 0.5 = 0.75, so the
    // panel is already three quarters opaque here.
    EXPECT_FLOAT_EQ(GroupOf(other)->alpha(), Engine::Easing::Evaluate(Engine::Ease::OutQuad, 0.5f));
    w.Step();
    // Frame three of four: the panel is nearly opaque but must still refuse input, which arrives
    // with the last frame.
    EXPECT_FALSE(GroupOf(other)->interactable);
    w.Step();
    EXPECT_TRUE(GroupOf(other)->interactable);
    EXPECT_FLOAT_EQ(GroupOf(other)->alpha(), 1.0f);
}

TEST_F(PanelTest, ShowingTheActivePanelReturnsNoneAndDoesNotRestartItsShow) {
    manager->ShowPanel<OtherPanel>(true);
    w.Step(2);
    const float halfway = GroupOf(Other())->alpha();
    // The null result means that nothing new was shown, not that the panel is unknown. The setup
    // count stays at 1 for the same reason.
    EXPECT_EQ(manager->ShowPanel<OtherPanel>(true), nullptr);
    EXPECT_EQ(GroupOf(Other())->alpha(), halfway);
    EXPECT_EQ(Other()->setups, 1);
    // Two frames complete the four of the first show. Had the second request restarted it, the
    // panel would be only halfway now and not interactable.
    w.Step(2);
    EXPECT_TRUE(GroupOf(Other())->interactable);
}

TEST_F(PanelTest, AnotherPanelHidesThePreviousAtOnceWithoutRestoringTheDefault) {
    int closes = 0;
    Base()->onClose = [&closes] { ++closes; };
    manager->ShowPanel<OtherPanel>(true);
    // The close callback runs inside ShowPanel, before any frame is stepped, so the replaced panel
    // has no hide animation to wait for.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Base()->gameObject().activeSelf());
    EXPECT_FALSE(GroupOf(Base())->interactable);
    EXPECT_EQ(manager->GetActivePanel(), Other());
    // Eight frames are twice the length of a show or hide, enough for a late restore of the
    // default panel to become visible. Hiding a panel by replacing it must not trigger that
    // restore.
    w.Step(8);
    EXPECT_FALSE(Base()->gameObject().activeSelf());
    EXPECT_EQ(closes, 1);
}

TEST_F(PanelTest, HidingTheActivePanelRestoresTheDefaultAnimated) {
    manager->ShowPanel<OtherPanel>(false);
    Other()->Hide(true);
    // Three of the four hide frames: the object has to stay active while it is still animating.
    // The next frame deactivates it and brings the default back in the same step.
    w.Step(3);
    EXPECT_TRUE(Other()->gameObject().activeSelf());
    w.Step();
    EXPECT_FALSE(Other()->gameObject().activeSelf());
    EXPECT_EQ(manager->GetActivePanel(), Base());
    EXPECT_TRUE(Base()->gameObject().activeSelf());
    EXPECT_FALSE(GroupOf(Base())->interactable) << "restored with its show animation";
    // The restored panel needs its own four frames, so a full animated swap back to the default
    // takes eight frames from the Hide call until input works.
    w.Step(4);
    EXPECT_TRUE(GroupOf(Base())->interactable);
}

TEST_F(PanelTest, EveryShowRunsTheSetupWithThePanelActive) {
    manager->ShowPanel<OtherPanel>(false);
    // The hide in between is needed: a request for a panel that is already active is turned down
    // without running its setup, and the count would stay at 1.
    Other()->Hide(false);
    manager->ShowPanel<OtherPanel>(false);
    EXPECT_EQ(Other()->setups, 2);
}

TEST_F(PanelTest, AFullScreenPanelSwitchesTheWorldCameraOffHalfASecondAfterShowingAndOnWhenHiding) {
    manager->ShowPanel<OtherPanel>(false);
    // Half a second is eight frames here, so the camera must still be on after seven and off after
    // the eighth.
    w.Step(7);
    EXPECT_TRUE(MainCamera()->enabled());
    w.Step();
    EXPECT_FALSE(MainCamera()->enabled());
    Other()->Hide(false);
    w.Step();
    EXPECT_TRUE(MainCamera()->enabled());
    // Sixteen frames are a full second, twice the switch-off delay. This would reveal a pending
    // switch-off left over from the hidden panel, or one started by the restored base panel.
    w.Step(16);
    EXPECT_TRUE(MainCamera()->enabled()) << "the base panel keeps the world camera on";
}

TEST_F(PanelTest, AnUnregisteredPanelHidesTheActiveOneRestoresTheDefaultAndIsLogged) {
    manager->ShowPanel<OtherPanel>(false);
    int closes = 0;
    Other()->onClose = [&closes] { ++closes; };
    // The failed request is not neutral: the active panel is closed first, its callback runs once,
    // and the default takes its place. Only the return value and the log tell the caller that the
    // wanted panel was not found.
    EXPECT_EQ(manager->ShowPanel<NeverRegisteredPanel>(true), nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Other()->gameObject().activeSelf());
    EXPECT_EQ(manager->GetActivePanel(), Base());
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "NeverRegisteredPanel"));
}

TEST_F(PanelTest, APushedPanelIsKeptInactiveAndFillsAnEmptyDefault) {
    OtherPanel* other = Other();
    // The pointer is taken before the list is emptied and the same object is pushed back later.
    // With no registered panels the request finds neither its panel nor a default to fall back on,
    // so no panel is active.
    manager->panels.clear();
    manager->ShowPanel<OtherPanel>(false);
    EXPECT_EQ(manager->GetActivePanel(), nullptr);
    manager->DebugPushPopup(static_cast<UIPanel*>(other));
    EXPECT_EQ(manager->GetActivePanel(), other) << "the first pushed panel becomes the default";
    // Becoming the default also shows the panel: its object is active right after the push,
    // without a separate ShowPanel call.
    EXPECT_TRUE(other->gameObject().activeSelf());
}

// Frames of a tenth of a second, so the 0.2 s interface fade lands on frame boundaries.
class InterfaceFadeTest : public UITest {
protected:
    InterfaceFadeTest() : UITest(0.1f) {}
    void SetUp() override {
        UITest::SetUp();
        Build();
    }
    Engine::CanvasGroup* Group() { return manager->GetComponent<Engine::CanvasGroup>(); }
};

TEST_F(InterfaceFadeTest, ShowingTheInterfaceTakesInputAtOnceAndFadesInWithAnInOutSineInGameTime) {
    // The first flag is show or hide, the second whether to animate. The instant hide sets alpha
    // to 0 and removes input, giving the fade-in a known start.
    manager->ToggleUI(false, false);
    EXPECT_EQ(Group()->alpha(), 0.0f);
    EXPECT_FALSE(Group()->interactable);
    manager->ToggleUI(true, true);
    EXPECT_TRUE(Group()->interactable);
    EXPECT_EQ(Group()->alpha(), 0.0f);
    w.Step();
    // One frame of 0.1 s is half of the 0.2 s fade, and an in-out sine passes through exactly 0.5
    // there.
    EXPECT_FLOAT_EQ(Group()->alpha(), 0.5f);
    scenes->SetTimeScale(0.0f);
    // Three frames would be more than enough to finish the fade. Staying at 0.5 shows that it runs
    // in game time, unlike the panel animations.
    w.Step(3);
    EXPECT_FLOAT_EQ(Group()->alpha(), 0.5f) << "frozen while the game is paused";
    scenes->SetTimeScale(1.0f);
    w.Step();
    EXPECT_FLOAT_EQ(Group()->alpha(), 1.0f);
}

TEST_F(InterfaceFadeTest, HidingTheInterfaceAnimatedStartsFromFullAlpha) {
    manager->ToggleUI(false, true);
    EXPECT_FALSE(Group()->interactable);
    EXPECT_EQ(Group()->alpha(), 1.0f);
    w.Step(2);
    EXPECT_EQ(Group()->alpha(), 0.0f);
}

TEST_F(InterfaceFadeTest, TheBlackFadeOutDeactivatesItsImageWhenItsAwaitableCompletes) {
    Engine::Image* fade = manager->blackFade.Get();
    Engine::Tween in = manager->ToggleBlackFade(true, 0.3f);
    EXPECT_TRUE(fade->gameObject().activeSelf());
    EXPECT_EQ(fade->alpha(), 0.0f);
    w.Step(3);
    EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
    // A finished tween may either report completion or already have been released, so both states
    // are accepted.
    EXPECT_TRUE(in.IsComplete() || !in.IsActive());

    Engine::Tween out = manager->ToggleBlackFade(false, 0.5f);
    // The fade-out lasts 0.5 s, or five frames. After four the image must still be active; the
    // fifth ends the tween and deactivates the image together, so code waiting on the tween finds
    // the overlay gone.
    w.Step(4);
    EXPECT_TRUE(fade->gameObject().activeSelf());
    EXPECT_TRUE(out.IsPlaying());
    w.Step();
    EXPECT_FALSE(fade->gameObject().activeSelf());
    EXPECT_FALSE(out.IsPlaying());
}

struct BannerCase {
    const char* name;
    int minLevel;
    int playerLevel;
    int padding;
};

class BannerTest : public UITest, public ::testing::WithParamInterface<BannerCase> {};

// A player level equal to the minimum already counts. A minimum of 0 still enables the banner, but
// -1 switches it off although level 9 is greater, so a bare level comparison would not be enough.
const BannerCase kBannerCases[] = {
    {"BelowTheLevel", 3, 2, 0},
    {"AtTheLevel", 3, 3, 175},
    {"AboveTheLevel", 0, 1, 175},
    {"SwitchedOff", -1, 9, 0},
};

TEST_P(BannerTest, ThePanelHolderLeavesRoomForTheBannerFromTheRemoteLevelOn) {
    const BannerCase& c = GetParam();
    // The remote minimum and the player level are set before Build, because the padding is read
    // right after it with no frame or later refresh in between.
    HalvaneSpace::HalvaneManager::remoteConfig.min_show_banner_level = c.minLevel;
    SaveController::Player().level = c.playerLevel;
    Build();
    EXPECT_EQ(manager->panelHolder->padding.bottom, c.padding);
}

// The case names become part of the test names, so they must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BannerLevels, BannerTest, ::testing::ValuesIn(kBannerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UITest, TheManagerGivesItsCanvasTheInterfaceCamera) {
    Build();
    ASSERT_NE(manager->GetCanvas(), nullptr);
    EXPECT_EQ(manager->GetCanvas()->worldCamera.Get(), The::CameraManager->GetUICamera());
}

} // namespace
} // namespace UITests
