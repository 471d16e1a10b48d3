/*
 * Checks the base panel's buttons and back key, the pop animation of the battle button, the
 * on-screen joystick and the camera switch button. The panel is driven by direct calls or an
 * injected key, and popups that the scene lacks show up as errors in the log, which stands as
 * proof of the request. The joystick and camera fixtures build their widgets in code on top of
 * HudTest and then drive them through the static events of Controls. Listener counts on those
 * events show whether a widget subscribed and unsubscribed as it should.
 */
#include "tests/game/ui/hud/HudFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Shader.h"
#include "game/base/controls/CameraManager.h"
#include "game/ui/UIArmyOfferPopup.h"
#include "game/ui/UILevelSelectPopup.h"
#include "game/ui/hud/UIArmyCounter.h"
#include "game/ui/hud/UICameraSwitchButton.h"
#include "game/ui/hud/UIGoToBattle.h"
#include "game/ui/hud/UIJoystick.h"

namespace HudTests {
namespace {

class BasePanelTest : public HudTest {
protected:
    // The key press is only injected here; the frame that follows is what lets components react to
    // it.
    void PressBack() {
        Engine::InputSystem::Current().InjectKeyPress(Engine::KeyCode::Escape);
        w.Step();
    }
    // Works only for popup types the manager does not hold, since a request that finds its popup
    // logs no such error.
    bool Requested(const std::string& popup) const {
        return Logged(Engine::LogLevel::Error, "no popup of type " + popup + " is registered");
    }
};

TEST_F(BasePanelTest, TheBackKeyAsksToLeaveOnlyWithoutAPopupOrABackButtonHandler) {
    PressBack();
    EXPECT_TRUE(Requested("UIExitPopup"));
    // Without this, the error from the first press would still be found and the next two checks
    // would fail.
    w.log->entries.clear();

    manager->ShowPopup<UITests::PopupA>(false, false, false, false, false);
    w.Step();
    PressBack();
    EXPECT_FALSE(Requested("UIExitPopup")) << "a popup is open";
    // The popup has to be closed again, or it could be what holds back the request in the last
    // part instead of the handler.
    PopupOf<UITests::PopupA>()->Hide(false);
    w.Step();

    Engine::GameObject* object = w.world.CreateGameObject("Back");
    auto* button = object->AddComponent<Engine::Button>();
    AndroidBackButton::backButtons.emplace_back(button);
    PressBack();
    EXPECT_FALSE(Requested("UIExitPopup")) << "a back-button handler is registered";
}

// With a capacity of 2 and 1 skeleton the army is short, so the offer is requested. One more makes
// 2 of 2, and the same button goes to the level selection.
TEST_F(BasePanelTest, TheBattleButtonOffersTheArmyUntilItIsFullThenOpensTheLevelSelection) {
    CombatInstance::UpdateUnitCapacity("skeleton", 2);
    CombatInstance::AddToArmy("skeleton", 1);
    Base()->OnGoToBattle();
    EXPECT_TRUE(Requested("UIArmyOfferPopup"));
    EXPECT_FALSE(Requested("UILevelSelectPopup"));

    // A level selection in the scene takes a full army's request.
    Engine::GameObject* object = w.world.CreateGameObject("LevelSelect", &manager->transform());
    Engine::RectTransform::Ensure(*object);
    object->AddComponent<Engine::CanvasGroup>();
    auto* select = object->AddComponent<UILevelSelectPopup>();
    // Starts inactive so that the activeSelf check at the end can only pass if the request opened
    // it.
    object->SetActive(false);
    // The scene is already loaded, so the popup is added to the manager's list by hand.
    manager->popups.emplace_back(select);
    CombatInstance::AddToArmy("skeleton", 1);
    Base()->OnGoToBattle();
    w.Step();
    EXPECT_TRUE(object->activeSelf());
}

// Comparing the number of requests also catches a call that sets the scale it already has. No
// settings popup exists here, so what is measured is the panel's own behaviour.
TEST_F(BasePanelTest, SettingsRequestTheSettingsPopupWithoutPausing) {
    const size_t requests = scenes->timeScales.size();
    Base()->OnSettings();
    EXPECT_TRUE(Requested("UISettingsPopup"));
    EXPECT_EQ(scenes->timeScales.size(), requests);
}

TEST_F(BasePanelTest, TheBattleButtonPopsInAndOutInUnscaledTimeAndTakesInputOnlyWhenShown) {
    Engine::GameObject* object = w.world.CreateGameObject("GoToBattle", &Base()->transform());
    Engine::RectTransform::Ensure(*object);
    auto* group = object->AddComponent<Engine::CanvasGroup>();
    // Off from the start, so a later true must come from the pop-in.
    group->interactable = false;
    Engine::GameObject* holder = w.world.CreateGameObject("Holder", &object->transform());
    holder->SetActive(false);
    Engine::GameObject* army = w.world.CreateGameObject("Army", &holder->transform());
    auto* counter = army->AddComponent<UIArmyCounter>();
    counter->counterText = NewText("Count", &army->transform());
    auto* battle = object->AddComponent<UIGoToBattle>();
    battle->holder = &holder->transform();
    battle->armyCounter = counter;
    Base()->battleUi = battle;
    CombatInstance::UpdateUnitCapacity("skeleton", 4);
    CombatInstance::AddToArmy("skeleton", 4);

    // At scale 0 an animation in game time would stand still, so progress below proves unscaled
    // time.
    scenes->SetTimeScale(0.0f);
    Base()->ToggleBattleUI(true);
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(counter->counterText->text(), "4/4");
    // Frames last 1/60 s. After 11 frames (about 0.18 s) the button still refuses input, and after
    // 13 (about 0.22 s) it takes it, so the pop ends in between. The gap leaves room for rounding
    // in the summed frame times.
    w.Step(11);
    EXPECT_FALSE(group->interactable);
    w.Step(2);
    EXPECT_TRUE(group->interactable);
    EXPECT_FLOAT_EQ(holder->transform().localScale().x, 1.0f);

    // Input stops at once, but the holder stays active until the shrink is over, or the animation
    // could not be seen.
    Base()->ToggleBattleUI(false);
    EXPECT_FALSE(group->interactable);
    w.Step(11);
    EXPECT_TRUE(holder->activeSelf());
    w.Step(2);
    EXPECT_FALSE(holder->activeSelf());
}

class JoystickTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Engine::GameObject* object = w.world.CreateGameObject("Joystick", &manager->transform());
        Engine::RectTransform& rect = Engine::RectTransform::Ensure(*object);
        rect.SetAnchorsAndSize({0, 0}, {1, 1}, {0, 0}, {0, 0});
        group = object->AddComponent<Engine::CanvasGroup>();
        Engine::GameObject* ring = w.world.CreateGameObject("Ring", &object->transform());
        // The object is inactive while its fields are filled in, so the ring and the radius are
        // set before it is activated and gets its first frame.
        object->SetActive(false);
        joystick = object->AddComponent<UIJoystick>();
        joystick->joystickBg = &Engine::RectTransform::Ensure(*ring);
        joystick->backgroundRadiusPercent = 0.8f;
        object->SetActive(true);
        w.Step();
    }
    UIJoystick* joystick = nullptr;
    Engine::CanvasGroup* group = nullptr;
};

// The point (540, 600) is measured from the bottom left of a 1080 by 1920 canvas, whose centre is
// (540, 960). Relative to the centre that is (540 - 540, 600 - 960) = (0, -360), the expected ring
// position. The handle goes to a global shader vector at half the input, so 0.4 becomes 0.2 and
// -0.2 becomes -0.1.
TEST_F(JoystickTest, TheRingAppearsWhereTheDragStartsAndTheHandleFollowsTheInput) {
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(joystick->joystickBg->sizeDelta(), (Engine::Vector2{120, 120}));
    Controls::OnInputStarted.Invoke({540, 600});
    EXPECT_EQ(group->alpha(), 1.0f);
    const Engine::Vector2 at = joystick->joystickBg->anchoredPosition();
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, -360.0f, 1e-3f);
    Controls::OnInputChanged.Invoke({0.4f, -0.2f});
    const Engine::Vector4 handle = Engine::Shader::GetGlobalVector("_HandlePos");
    EXPECT_FLOAT_EQ(handle.x, 0.2f);
    EXPECT_FLOAT_EQ(handle.y, -0.1f);
    EXPECT_EQ(handle.z, 0.0f);
    EXPECT_EQ(handle.w, 0.0f);
    Controls::OnInputEnded.Invoke();
    EXPECT_EQ(group->alpha(), 0.0f);
    // Once disabled, the joystick must ignore the start event, so the ring stays hidden.
    joystick->SetEnabled(false);
    Controls::OnInputStarted.Invoke({540, 600});
    EXPECT_EQ(group->alpha(), 0.0f);
}

// The switch lives outside the canvas with two icons and an explanation as plain child objects.
// The frame at the end of SetUp lets the button put them in their starting state.
class CameraSwitchTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Engine::GameObject* object = w.world.CreateGameObject("CameraSwitch");
        toEnemy = w.world.CreateGameObject("ToEnemy", &object->transform());
        toPlayer = w.world.CreateGameObject("ToPlayer", &object->transform());
        explanation = w.world.CreateGameObject("Explanation", &object->transform());
        button = object->AddComponent<UICameraSwitchButton>();
        button->iconToEnemy = toEnemy;
        button->iconToPlayer = toPlayer;
        button->explanation = explanation;
        w.Step();
    }
    GameCamera View() const { return The::CameraManager->GetActiveGameCamera(); }
    UICameraSwitchButton* button = nullptr;
    Engine::GameObject* toEnemy = nullptr;
    Engine::GameObject* toPlayer = nullptr;
    Engine::GameObject* explanation = nullptr;
};

// The visible icon names where the next press leads, so it is the player icon while the enemy base
// is in view. The button listens for environment taps only during the inspection, and the tap
// handler removes itself while the event is being invoked.
TEST_F(CameraSwitchTest, InspectsTheEnemyBaseAndATapOnTheEnvironmentSwitchesBack) {
    EXPECT_FALSE(explanation->activeSelf());
    button->OnCameraToggle();
    EXPECT_EQ(View(), GameCamera::EnemyBase);
    EXPECT_TRUE(toPlayer->activeSelf());
    EXPECT_FALSE(toEnemy->activeSelf());
    EXPECT_TRUE(explanation->activeSelf());
    EXPECT_EQ(Controls::OnEnvironmentTap.Count(), 1u);
    Controls::OnEnvironmentTap.Invoke();
    EXPECT_EQ(View(), GameCamera::Follow);
    EXPECT_FALSE(button->IsInspectingEnemy());
    EXPECT_FALSE(explanation->activeSelf());
    EXPECT_EQ(Controls::OnEnvironmentTap.Count(), 0u);
}

TEST_F(CameraSwitchTest, SwitchingBackByTheButtonStopsListeningForTaps) {
    // Three rounds make a forgotten listener add up: with one left behind per round, the count
    // would be 3 instead of 0.
    for (int round = 0; round < 3; ++round) {
        button->OnCameraToggle();
        button->OnCameraToggle();
    }
    EXPECT_EQ(Controls::OnEnvironmentTap.Count(), 0u);
    button->OnCameraToggle();
    EXPECT_EQ(Controls::OnEnvironmentTap.Count(), 1u);
    button->OnCameraToggle();
    // A third view tells the outcomes apart. A leftover listener would react to the tap by going
    // back to Follow, while no listener leaves Tower in place.
    The::CameraManager->SetActiveCamera(GameCamera::Tower, false);
    Controls::OnEnvironmentTap.Invoke();
    EXPECT_EQ(View(), GameCamera::Tower) << "a later tap does not apply the player view again";
}

} // namespace
} // namespace HudTests
