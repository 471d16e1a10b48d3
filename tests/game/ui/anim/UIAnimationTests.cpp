/*
 * Tests the interface animations frame by frame in a headless world. Make builds one object with
 * the components under test below a canvas, and a test then steps frames and reads alpha, position
 * or scale. A frame is 1/16 s, so a duration turns into a whole number of frames: 0.25 s is 4, 0.5
 * s is 8. The button tests add sound effects that count their plays, and send pointer events
 * either straight to the component or through the input system.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/RegisterUIGameComponents.h"
#include "game/ui/anim/FadeInOut.h"
#include "game/ui/anim/UIButtonScaleAnim.h"
#include "game/ui/anim/UIFadeAnim.h"
#include "game/ui/anim/UIMoveAnim.h"
#include "game/ui/anim/UINoThanksFade.h"
#include "game/ui/anim/UIUpDownAnim.h"
#include "game/ui/anim/YoYoUIButton.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Counts its plays instead of playing.
struct CountingEffect : SoundEffect {
    // Mutable because Play is const and still has to count.
    mutable int plays = 0;
    Engine::AudioSource* Play(float) const override {
        ++plays;
        return nullptr;
    }
};

// An overlay canvas on the reference screen, frames of 1/16 s, and the game's interface types.
class UIAnimationTest : public ::testing::Test {
protected:
    // The component types have to be registered before Make loads a scene that names them. Screen
    // and The hold static state, so they are reset here and again in TearDown.
    void SetUp() override {
        Engine::Screen::ResetForTests();
        The::ResetForTests();
        Engine::RegisterUIComponents(w.registry());
        RegisterUIGameComponents(w.registry());
    }
    void TearDown() override {
        The::ResetForTests();
        Engine::Screen::ResetForTests();
    }

    // One object "Thing" (active or not) with a rect and the given components under the canvas.
    Engine::GameObject* Make(const std::string& components, bool active = true) {
        auto roots = w.Load(
            R"({ "objects": [ { "id": "ui", "name": "UI",
            "components": [ { "type": "Canvas" }, { "type": "GraphicRaycaster" } ],
            "children": [ { "id": "thing", "name": "Thing", "active": )" +
            std::string(active ? "true" : "false") +
            R"(, "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [200, 100] } }, )" +
            components + " ] } ] } ] }");
        return &roots[0]->transform().Find("Thing")->gameObject();
    }
    bool Logged(Engine::LogLevel level, const std::string& text) const {
        int count = 0;
        for (const auto& e : w.log->entries)
            if (e.level == level && e.message.find(text) != std::string::npos) ++count;
        return count > 0;
    }
    int Warnings() const {
        int count = 0;
        for (const auto& e : w.log->entries)
            if (e.level == Engine::LogLevel::Warning) ++count;
        return count;
    }
    // Press and release take one frame each, so a tap moves the clock on by 2/16 s. Tests that
    // count frames have to include them.
    void Tap(Engine::Vector2 at) {
        auto& input = Engine::InputSystem::Current();
        input.InjectFingerDown(0, at);
        w.Step();
        input.InjectFingerUp(0);
        w.Step();
    }

    // A sixteenth is exact in binary, so adding up frames brings no rounding error and limits fall
    // exactly on a frame.
    TestSupport::HeadlessWorld w{1.0f / 16.0f};
};

TEST_F(UIAnimationTest, FadeInOutIsFullyVisibleFromOneToTwoAndAHalfSecondsAndGoneFromThreeAndAHalf) {
    Engine::GameObject* thing = Make(R"({ "type": "Image" }, { "type": "FadeInOut",
        "fields": { "delayIn": 0.5, "keepVisibleFor": 2, "inDuration": 0.5, "outDuration": 1 } })");
    auto* image = thing->GetComponent<Engine::Image>();
    EXPECT_EQ(image->alpha(), 0.0f);
    // The delay of 0.5 s and the fade of 0.5 s take 8 frames each, so alpha reaches 1 at frame 16
    // and is still below it at 15.
    w.Step(15);
    EXPECT_LT(image->alpha(), 1.0f);
    // keepVisibleFor runs from the end of the delay and includes the fade in: 0.5 + 2 = 2.5 s,
    // which is frame 40. Frame 41 is the first of the fade out.
    for (int frame = 16; frame <= 40; ++frame) {
        w.Step();
        ASSERT_EQ(image->alpha(), 1.0f) << "frame " << frame;
    }
    w.Step();
    EXPECT_LT(image->alpha(), 1.0f);
    // Frame 56, or 3.5 s: the fade out began at 2.5 s and takes 1 s.
    w.Step(15);
    EXPECT_EQ(image->alpha(), 0.0f);
    w.Step(8);
    EXPECT_EQ(image->alpha(), 0.0f) << "it plays once";

    thing->SetActive(false);
    thing->SetActive(true);
    w.Step(16);
    EXPECT_EQ(image->alpha(), 1.0f) << "enabling again replays it from the start";
}

TEST_F(UIAnimationTest, FadeInOutRunsInGameTime) {
    Engine::GameObject* thing = Make(R"({ "type": "Image" }, { "type": "FadeInOut",
        "fields": { "delayIn": 0, "keepVisibleFor": 2, "inDuration": 0.5, "outDuration": 1 } })");
    // With the time scale at 0 game time stands still. The delay is 0 here, so any progress would
    // show in alpha at once.
    Engine::Time::SetTimeScale(0.0f);
    w.Step(16);
    EXPECT_EQ(thing->GetComponent<Engine::Image>()->alpha(), 0.0f);
}

TEST_F(UIAnimationTest, NoThanksTakesTapsOnlyAfterItsRaycastTimeAlsoWhileThePauseHolds) {
    Engine::GameObject* thing = Make(R"({ "type": "Image" }, { "type": "Button" }, { "type": "CanvasGroup" },
        { "type": "UINoThanksFade", "fields": { "time": 0.25, "activateRaycastTime": 1 } })");
    int clicks = 0;
    thing->GetComponent<Engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    Engine::Time::SetTimeScale(0.0f);
    EXPECT_EQ(thing->GetComponent<Engine::CanvasGroup>()->alpha(), 0.0f);
    // Seven frames, and the press lands on the eighth, at 0.5 s. The fade of 0.25 s is long over
    // by then, so it is the raycast time of 1 s that holds the tap back.
    w.Step(7);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0) << "a tap at 0.5 s";
    // The first tap ended at frame 9; 8 more make 17, and the second press comes at frame 18, or
    // 1.125 s, just past the limit. The time scale is still 0, so this element runs on unscaled
    // time.
    w.Step(8);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "a tap at 1.1 s";
    EXPECT_EQ(thing->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
}

TEST_F(UIAnimationTest, AnElementWithoutAutoplayDoesNothingUntilPlayed) {
    Engine::GameObject* thing =
        Make(R"({ "type": "CanvasGroup" }, { "type": "UIFadeAnim", "fields": { "autoplay": false } })");
    auto* fade = thing->GetComponent<UIFadeAnim>();
    auto* group = thing->GetComponent<Engine::CanvasGroup>();
    w.Step(8);
    // Alpha is still 1 because the element has not touched the group yet. Play then sets it to 0
    // at once and brings it back up.
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_FALSE(fade->tween());
    fade->Play(true);
    EXPECT_EQ(group->alpha(), 0.0f);
    w.Step(4);
    EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(UIAnimationTest, AnElementRunsItsStartAndCompleteEventsOnce) {
    Engine::GameObject* thing = Make(R"({ "type": "CanvasGroup" },
        { "type": "UIFadeAnim", "fields": { "autoplay": false, "delay": 0.25 } })",
                                     false);
    auto* fade = thing->GetComponent<UIFadeAnim>();
    int starts = 0, completes = 0;
    fade->OnStart.AddListener([&starts] { ++starts; });
    fade->OnComplete.AddListener([&completes] { ++completes; });
    thing->SetActive(true);
    fade->Play(false);
    // The delay of 0.25 s is 4 frames, so nothing has started after 3. Five more, 8 in all, cover
    // the rest of the delay and the whole fade.
    w.Step(3);
    EXPECT_EQ(starts, 0);
    w.Step(5);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    w.Step(8);
    EXPECT_EQ(completes, 1);
}

TEST_F(UIAnimationTest, DisablingMidAnimationKeepsTheValueAndSkipsTheCompletion) {
    Engine::GameObject* thing =
        Make(R"({ "type": "CanvasGroup" }, { "type": "UIFadeAnim", "fields": { "time": 0.5 } })");
    auto* fade = thing->GetComponent<UIFadeAnim>();
    int completes = 0;
    fade->OnComplete.AddListener([&completes] { ++completes; });
    w.Step(4);
    const float halfway = thing->GetComponent<Engine::CanvasGroup>()->alpha();
    EXPECT_FLOAT_EQ(halfway, 0.5f) << "in-out sine at half time";
    // Disabling drops the tween without finishing it, so alpha neither jumps to its end value nor
    // moves on during the next 16 frames, and the completion event stays silent.
    thing->SetActive(false);
    w.Step(16);
    EXPECT_EQ(thing->GetComponent<Engine::CanvasGroup>()->alpha(), halfway);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(fade->tween());
}

class MissingGroupTest : public UIAnimationTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingGroupTest, AFadeWithoutACanvasGroupWarnsOnceAndMakesNoTweenAndNoCallbacks) {
    Engine::GameObject* thing =
        Make(R"({ "type": ")" + std::string(GetParam()) + R"(", "fields": { "autoplay": false } })", false);
    // Fetched through the base type, so one test body serves both fades.
    auto* element = thing->GetComponent<UIElement>();
    element->autoplay = true;
    int calls = 0;
    element->OnStart.AddListener([&calls] { ++calls; });
    element->OnComplete.AddListener([&calls] { ++calls; });
    thing->SetActive(true);
    // Enabling a second time must not warn again, which is why exactly one warning is expected at
    // the end.
    thing->SetActive(false);
    thing->SetActive(true);
    w.Step(20);
    EXPECT_FALSE(element->tween());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Warnings(), 1);
    // The warning has to name the object, so that the faulty element can be found in a scene.
    EXPECT_TRUE(Logged(Engine::LogLevel::Warning, "Thing"));
}

INSTANTIATE_TEST_SUITE_P(Fades, MissingGroupTest, ::testing::Values("UIFadeAnim", "UINoThanksFade"));

TEST_F(UIAnimationTest, AContinuousFloatGoesOnWhereItWasWhenEnabledAgain) {
    Engine::GameObject* thing = Make(R"({ "type": "UIUpDownAnim",
        "fields": { "killOnDisable": false, "time": 0.5, "moveFrom": [0, 0], "moveTo": [0, 10] } })");
    auto* rect = thing->GetComponent<Engine::RectTransform>();
    auto* floater = thing->GetComponent<UIUpDownAnim>();
    w.Step(4);
    // Keeps the running tween, to compare its core after the object was disabled and enabled. The
    // same core means that the float went on; a new tween could begin at the same height and look
    // alike.
    const Engine::Tween running = floater->tween();
    const float y = rect->anchoredPosition().y;
    EXPECT_FLOAT_EQ(y, 5.0f);
    thing->SetActive(false);
    thing->SetActive(true);
    EXPECT_EQ(rect->anchoredPosition().y, y);
    EXPECT_EQ(floater->tween().core(), running.core());
    // The way up takes 8 frames: 4 bring y to 5, and these 4 bring it to 10. Another 8 take it
    // back down to 0.
    w.Step(4);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 10.0f);
    w.Step(8);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0.0f) << "endless yoyo";
}

TEST_F(UIAnimationTest, AMoveStartsFromItsPlaceAfterTheInitialDelayAndEndsAtItsInitialPosition) {
    Engine::GameObject* thing = Make(R"({ "type": "UIMoveAnim",
        "fields": { "autoplay": false, "moveToInitial": true, "moveFrom": [0, -300], "initialDelay": 0.25,
                    "time": 0.25, "easing": 1 } })");
    auto* rect = thing->GetComponent<Engine::RectTransform>();
    // The place is set before Play, because it is the target of the move: moveToInitial leads from
    // y -300 back to (40, 20).
    rect->SetAnchoredPosition({40, 20});
    thing->GetComponent<UIMoveAnim>()->Play(false);
    EXPECT_EQ(rect->anchoredPosition().y, -300.0f);
    // The initial delay of 0.25 s takes these 4 frames, in which the element waits at its start
    // point. The move itself takes the next 4.
    w.Step(4);
    EXPECT_EQ(rect->anchoredPosition().y, -300.0f);
    w.Step(4);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 20.0f);
}

TEST_F(UIAnimationTest, ABreathingButtonReturnsToItsScaleWhenDisabledAndRereadsItWhenEnabled) {
    Engine::GameObject* thing = Make(R"({ "type": "YoYoUIButton" })", false);
    auto* yoyo = thing->GetComponent<YoYoUIButton>();
    // Set while the object is inactive, so the first enabling already finds 2 as the scale to
    // breathe around.
    thing->transform().SetLocalScale({2, 2, 2});
    thing->SetActive(true);
    EXPECT_TRUE(yoyo->playing);
    w.Step(3);
    EXPECT_NE(thing->transform().localScale().x, 2.0f);
    thing->SetActive(false);
    EXPECT_EQ(thing->transform().localScale().x, 2.0f);
    EXPECT_FALSE(yoyo->playing);
    // A scale changed while disabled becomes the new resting scale. Keeping the old 2 would shrink
    // the button when it is disabled again.
    thing->transform().SetLocalScale({3, 3, 3});
    thing->SetActive(true);
    EXPECT_EQ(yoyo->initialScale().x, 3.0f);
    w.Step(3);
    thing->SetActive(false);
    EXPECT_EQ(thing->transform().localScale().x, 3.0f);
}

// The sounds are in place before the button is made, and both effects count instead of playing.
// The tests hand `data` to the pointer methods unchanged, so what counts is the order of the
// calls.
class ButtonPressTest : public UIAnimationTest {
protected:
    void SetUp() override {
        UIAnimationTest::SetUp();
        sounds = std::make_shared<Sounds>();
        click = std::make_shared<CountingEffect>();
        clickDown = std::make_shared<CountingEffect>();
        sounds->click = click;
        sounds->clickDown = clickDown;
        The::Sounds = sounds;
        thing = Make(R"({ "type": "Image" }, { "type": "Button" },
                          { "type": "UIButtonScaleAnim", "fields": { "scaleTime": 0.25 } })");
        anim = thing->GetComponent<UIButtonScaleAnim>();
    }
    float Scale() const { return thing->transform().localScale().x; }

    std::shared_ptr<Sounds> sounds;
    std::shared_ptr<CountingEffect> click, clickDown;
    Engine::GameObject* thing = nullptr;
    UIButtonScaleAnim* anim = nullptr;
    Engine::PointerEventData data;
};

TEST_F(ButtonPressTest, APressShrinksTheButtonInThreeQuartersOfTheTimeAndTheReleaseBringsItBack) {
    anim->OnPointerDown(data);
    EXPECT_EQ(clickDown->plays, 1);
    // Shrinking takes three quarters of scaleTime, 0.1875 s or 3 frames, so after 2 the scale is
    // still above 0.9. Growing back takes the full 0.25 s, or 4 frames.
    w.Step(2);
    EXPECT_GT(Scale(), 0.9f);
    w.Step();
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    anim->OnPointerUp(data);
    w.Step(3);
    EXPECT_LT(Scale(), 1.0f);
    w.Step();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    anim->OnPointerClick(data);
    EXPECT_EQ(click->plays, 1);
}

TEST_F(ButtonPressTest, WhileHeldItFollowsTheFingerLeavingAndComingBack) {
    // Leaving and entering without a press comes first: a pointer that just passes over must not
    // shrink the button.
    anim->OnPointerExit(data);
    anim->OnPointerEnter(data);
    w.Step(4);
    EXPECT_EQ(Scale(), 1.0f) << "no finger down: entering does nothing";
    anim->OnPointerDown(data);
    w.Step(3);
    // The finger is still down, so the button grows back but stays ready to shrink again when the
    // finger returns.
    anim->OnPointerExit(data);
    w.Step(4);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    anim->OnPointerEnter(data);
    w.Step(4);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
}

TEST_F(ButtonPressTest, AButtonThatIsNotInteractableGetsNoScalingAndNoSounds) {
    thing->GetComponent<Engine::Button>()->interactable = false;
    // Tried both ways, through the input system and by direct calls, so the component has to check
    // the button itself and cannot rely on events being held back.
    Tap({540, 960});
    anim->OnPointerDown(data);
    anim->OnPointerClick(data);
    w.Step(4);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(clickDown->plays + click->plays, 0);
}

TEST_F(ButtonPressTest, ATapThroughTheEventSystemPlaysBothSounds) {
    // Goes the whole way from finger to raycast to handlers, while the tests above call the
    // handlers directly. One tap gives one press sound and one click sound.
    Tap({540, 960});
    EXPECT_EQ(clickDown->plays, 1);
    EXPECT_EQ(click->plays, 1);
}

} // namespace
