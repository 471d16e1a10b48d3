/*
 * Drives the on-screen controls through injected fingers in a headless world and checks which
 * static events they raise, in what order and with what values. The fixture loads a scene with a
 * main camera and a Controls object, and its handlers append to one shared list, so a test injects
 * input, steps the world and then reads that list. Injected input is read back after a step, while
 * writes to the enabled switch are checked without one. The pinch tests skip injection and hand
 * fingers built by hand straight to the component. Many tests clear the list midway so that their
 * expectations cover just the last action.
 */
#include "game/base/controls/Controls.h"

#include "engine/camera/RegisterCameraComponents.h"
#include "engine/input/Finger.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/base/controls/RegisterBaseControlsComponents.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Finger;
using Engine::Vector2;

namespace {

// Every static event of Controls, in the order raised.
struct Heard {
    // The label is chosen by the handlers in SetUp, so a typo there or in a test shows up as a
    // missing event, not as a compile error.
    std::string name;
    Vector2 value;
    // Carries meaning just for "toggled", the one handler that passes it; the other entries keep
    // false.
    bool flag = false;
};

class ControlsTest : public ::testing::Test {
protected:
    // The reset comes before the handlers are added, and the component types are registered before
    // the scene that names them is loaded. The resolution is fixed because the drag expectations
    // are worked out from 1080 by 1920.
    void SetUp() override {
        Controls::ResetForTests();
        Engine::Screen::SetResolution(1080, 1920);
        Engine::RegisterCameraComponents(w.registry());
        RegisterBaseControlsComponents(w.registry());
        w.Load(R"({ "objects": [
            { "name": "Main Camera", "components": [ { "type": "Camera", "fields": { "isMain": true } } ] },
            { "name": "Controls", "components": [ { "type": "Controls" } ] } ] })");
        // The handlers capture this while the events are static, so none of them may be raised
        // once the fixture is gone.
        Controls::OnInputChanged.Add([this](Vector2 v) { heard.push_back({"changed", v}); });
        Controls::OnInputStarted.Add([this](Vector2 v) { heard.push_back({"started", v}); });
        Controls::OnInputEnded.Add([this] { heard.push_back({"ended", {}}); });
        Controls::OnPinchIn.Add([this] { heard.push_back({"pinchIn", {}}); });
        Controls::OnPinchOut.Add([this] { heard.push_back({"pinchOut", {}}); });
        Controls::OnControlsToggled.Add([this](bool b) { heard.push_back({"toggled", {}, b}); });
        Controls::OnEnvironmentTap.Add([this] { heard.push_back({"environmentTap", {}}); });
        Controls::OnScreenTap.Add([this](Vector2 v) { heard.push_back({"screenTap", v}); });
        // Runs one frame before any finger exists. It must add nothing to the list, since several
        // tests compare the whole list without clearing it first.
        w.Step();
    }
    void TearDown() override {
        Controls::ResetForTests();
        Engine::Screen::ResetForTests();
    }

    Engine::InputSystem& input() { return Engine::InputSystem::Current(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& h : heard) names.push_back(h.name);
        return names;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& h : heard) n += h.name == name ? 1 : 0;
        return n;
    }
    // Searches from the newest entry back and gives null when the event was not heard. The pointer
    // refers into the vector, so it must not be used after another event is recorded or the list
    // is cleared.
    const Heard* Last(const std::string& name) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->name == name) return &*it;
        }
        return nullptr;
    }

    TestSupport::HeadlessWorld w{1.0f / 60};
    std::vector<Heard> heard;
};

TEST_F(ControlsTest, FingerDownOutsideTheInterfaceTapsTheEnvironmentAndTheScreenAndStartsInput) {
    input().InjectFingerDown(0, {540, 960});
    w.Step();

    // At least three, not exactly three: the order of the opening events is pinned, while later
    // ones in the same frame are left open.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard[0].name, "environmentTap");
    EXPECT_EQ(heard[1].name, "screenTap");
    EXPECT_EQ(heard[1].value, Vector2(540, 960));
    EXPECT_EQ(heard[2].name, "started");
    EXPECT_EQ(heard[2].value, Vector2(540, 960));
}

// A finger that lands on an interface image taps the screen but never starts the joystick; beside the
// image the joystick starts as usual.
TEST_F(ControlsTest, AFingerOnAHudImageTapsTheScreenWithoutStartingTheJoystick) {
    // Interface types are registered here and not in the fixture, so the other tests run without a
    // canvas in the scene.
    Engine::RegisterUIComponents(w.registry());
    Engine::GameObject* hud = w.world.CreateGameObject("HUD");
    hud->AddComponent<Engine::RectTransform>();
    hud->AddComponent<Engine::Canvas>()->Place();
    hud->AddComponent<Engine::GraphicRaycaster>();
    auto* button =
        w.world.CreateGameObject("Button", &hud->transform())->AddComponent<Engine::RectTransform>();
    button->SetSizeDelta({200, 200});
    // The offset is taken from the middle of the screen, so the centre lies at y 960 + 700 = 1660
    // and the 200 px square covers y 1560 to 1760.
    button->SetAnchoredPosition({0, 700});
    button->gameObject().AddComponent<Engine::Image>();
    // Gives the new canvas, raycaster and image a frame before the first finger lands on them.
    w.Step();

    input().InjectFingerDown(0, {540, 1660});
    w.Step();
    EXPECT_EQ(Names(), std::vector<std::string>{"screenTap"});
    EXPECT_EQ(heard[0].value, Vector2(540, 1660));
    // At y 1500 the finger has left the image, yet it must still send no vector: what counts is
    // where the finger landed, not where it is now.
    input().InjectFingerMove(0, {540, 1500});
    w.Step();
    EXPECT_EQ(Count("changed"), 0);
    input().InjectFingerUp(0);
    w.Step();

    heard.clear();
    // y 1400 is 160 px below the lower edge of the image, so this finger lands beside it.
    input().InjectFingerDown(1, {540, 1400});
    w.Step();
    std::vector<std::string> names = Names();
    ASSERT_GE(names.size(), 3u);
    // Cuts off anything after the first three events, which the comparison does not care about.
    names.resize(3);
    EXPECT_EQ(names, (std::vector<std::string>{"environmentTap", "screenTap", "started"}));
}

// One drag from the middle of the screen: the move in pixels and the vector it should produce.
struct DragCase {
    const char* name;
    Vector2 move;
    Vector2 expected;
};

TEST_F(ControlsTest, DragGivesTheScaledClampedVectorWithADeadZone) {
    // A length of one is 1920 / 30 = 64 px on both axes, so 20 px sideways gives 20 / 64 = 0.3125.
    // The 12 px drag would be 0.1875 and comes out as zero, so the dead zone ends somewhere
    // between those two. Longer drags are shortened to length one without turning: (300, -300)
    // becomes (0.7071, -0.7071).
    const DragCase cases[] = {
        {"a short drag is exactly zero", {0, 12}, {0, 0}},
        {"a thirtieth of the height is length one", {0, 64}, {0, 1}},
        {"half the width is clamped to one", {540, 0}, {1, 0}},
        {"leftwards is clamped to minus one", {-540, 0}, {-1, 0}},
        {"horizontal drags scale with the aspect ratio", {20, 0}, {0.3125f, 0}},
        {"a far diagonal keeps its direction at length one", {300, -300}, {0.7071f, -0.7071f}},
        {"downwards below the dead zone is zero", {0, -10}, {0, 0}},
    };
    // The same finger index serves all cases, which is why each pass has to lift it before the
    // next one puts it down again.
    int finger = 0;
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        input().InjectFingerDown(finger, {540, 960});
        w.Step();
        // Drops the events of the landing, so the vector looked up below comes from the move.
        heard.clear();
        input().InjectFingerMove(finger, {540 + c.move.x, 960 + c.move.y});
        w.Step();
        const Heard* changed = Last("changed");
        ASSERT_NE(changed, nullptr);
        EXPECT_NEAR(changed->value.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(changed->value.y, c.expected.y, 1e-3f);
        // Checks the length as well as the components, with a small allowance for rounding in the
        // normalisation.
        EXPECT_LE(changed->value.magnitude(), 1.0f + 1e-5f);
        input().InjectFingerUp(finger);
        w.Step();
    }
}

TEST_F(ControlsTest, LiftingTheFingerEndsInputWithAZeroVector) {
    input().InjectFingerDown(0, {540, 960});
    // Landing and moving are injected before a single step, so both are handled within one frame.
    input().InjectFingerMove(0, {540, 1100});
    w.Step();
    heard.clear();
    input().InjectFingerUp(0);
    w.Step();

    EXPECT_EQ(Count("ended"), 1);
    ASSERT_NE(Last("changed"), nullptr);
    EXPECT_EQ(Last("changed")->value, Vector2(0, 0));
    // The zero vector follows "ended" here. Switching the controls off raises the two the other
    // way round, so a listener cannot rely on one order for both.
    EXPECT_EQ(Names().back(), "changed");
}

TEST_F(ControlsTest, ASecondFingerEndsTheInputAndTwoFingersSendNoVector) {
    input().InjectFingerDown(0, {540, 960});
    w.Step();
    input().InjectFingerMove(0, {540, 1100});
    w.Step();
    heard.clear();

    input().InjectFingerDown(1, {200, 200});
    w.Step();
    // The second finger still counts as a landing and taps both targets; the running drag is
    // closed after that, with the zero vector last.
    EXPECT_EQ(Names(), (std::vector<std::string>{"environmentTap", "screenTap", "ended", "changed"}));
    EXPECT_EQ(heard.back().value, Vector2(0, 0));

    heard.clear();
    input().InjectFingerMove(0, {900, 1500});
    input().InjectFingerMove(1, {100, 100});
    w.Step(3);
    // Counts just "changed", because moving two fingers this far apart may well raise other
    // events, such as a pinch.
    EXPECT_EQ(Count("changed"), 0);
}

// Assigning to the switch raises events at once, without a step. Each write of false sends a
// zeroing "changed" and an "ended", but "toggled" comes only when the value really changes.
// Writing true sends nothing except that one "toggled".
TEST_F(ControlsTest, DisablingTwiceEndsInputTwiceButTogglesOnce) {
    Controls::Enabled = false;
    Controls::Enabled = false;

    EXPECT_EQ(Names(), (std::vector<std::string>{"changed", "ended", "toggled", "changed", "ended"}));
    EXPECT_FALSE(heard[2].flag);
    EXPECT_FALSE(Controls::Enabled);

    heard.clear();
    Controls::Enabled = true;
    Controls::Enabled = true;
    EXPECT_EQ(Names(), (std::vector<std::string>{"toggled"}));
    EXPECT_TRUE(heard[0].flag);
    EXPECT_TRUE(Controls::Enabled);
}

TEST_F(ControlsTest, WhileDisabledFingersStillTapButNeverMove) {
    Controls::Enabled = false;
    // Removes the events raised by switching off, so the exact list below belongs to the finger
    // alone.
    heard.clear();

    input().InjectFingerDown(0, {540, 960});
    w.Step();
    input().InjectFingerMove(0, {540, 1200});
    w.Step();
    input().InjectFingerUp(0);
    w.Step();

    EXPECT_EQ(Names(), (std::vector<std::string>{"environmentTap", "screenTap"}));
}

TEST_F(ControlsTest, AFingerOnTheInterfaceOnlyTapsTheScreen) {
    // Replaces the interface hit test with a simple rule, so no canvas is needed: the bottom 200
    // px count as interface. The finger lands at y 100 and later leaves that strip, which must not
    // start the joystick.
    input().SetOverGuiTest([](Vector2 p) { return p.y < 200; });
    input().InjectFingerDown(0, {540, 100});
    w.Step();
    input().InjectFingerMove(0, {540, 900});
    w.Step();
    input().InjectFingerUp(0);
    w.Step();

    EXPECT_EQ(Names(), (std::vector<std::string>{"screenTap"}));
}

TEST_F(ControlsTest, ARecognisedTapTapsTheScreenAgain) {
    input().InjectFingerDown(0, {300, 400});
    w.Step();
    input().InjectFingerUp(0);
    w.Step();

    // One tap comes from the landing and a second from lifting the finger on the same spot, both
    // at the same position.
    EXPECT_EQ(Count("screenTap"), 2);
    EXPECT_EQ(Last("screenTap")->value, Vector2(300, 400));
    EXPECT_EQ(Count("ended"), 1);
}

TEST_F(ControlsTest, ADestroyedControlsFeedsNothing) {
    w.world.Destroy(w.world.FindGameObject("Controls"));
    // The step lets the destruction take effect, and the clear discards whatever it raised.
    w.Step();
    heard.clear();

    input().InjectFingerDown(0, {540, 960});
    input().InjectFingerMove(0, {540, 1200});
    w.Step();

    EXPECT_TRUE(heard.empty());
}

// Sets just the start, the current position and the active flag, which is what the pinch cases
// vary; other fields keep their defaults.
Finger MakeFinger(Vector2 start, Vector2 now) {
    Finger f;
    f.startScreenPosition = start;
    f.screenPosition = now;
    f.isActive = true;
    return f;
}

struct PinchCase {
    const char* name;
    Vector2 secondStart;
    Vector2 secondNow;
    // Left empty when no pinch event may be raised.
    std::vector<std::string> expected;
};

TEST_F(ControlsTest, PinchComparesTheFingersDistanceWithItsStart) {
    // The first finger stays at the origin; the second starts 100 px away.
    const PinchCase cases[] = {
        {"closer than 0.7 of the start is a pinch in", {100, 0}, {69, 0}, {"pinchIn"}},
        {"at 0.7 of the start is nothing", {100, 0}, {70, 0}, {}},
        {"beyond 1.25 of the start is a pinch out", {100, 0}, {126, 0}, {"pinchOut"}},
        {"a small spread is nothing", {100, 0}, {120, 0}, {}},
        {"fingers that started together give no ratio", {0, 0}, {0, 0}, {}},
    };
    auto* controls = w.world.FindObjectOfType<Controls>();
    ASSERT_NE(controls, nullptr);
    for (const PinchCase& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // A recognised pinch blocks further ones until the reset, so without this the result of
        // one case would leak into the next.
        controls->ResetGesture();
        Finger a = MakeFinger({0, 0}, {0, 0});
        Finger b = MakeFinger(c.secondStart, c.secondNow);
        controls->OnPinch({&a, &b});
        EXPECT_EQ(Names(), c.expected);
    }
}

TEST_F(ControlsTest, ARecognisedPinchWaitsForTheGestureToReset) {
    auto* controls = w.world.FindObjectOfType<Controls>();
    Finger a = MakeFinger({0, 0}, {0, 0});
    // 50 px out of 100 is a ratio of 0.5, well under the 0.7 limit.
    Finger b = MakeFinger({100, 0}, {50, 0});
    Finger only = MakeFinger({0, 0}, {0, 0});

    // A single finger has no distance to compare; it must raise nothing and must not use up the
    // gesture.
    controls->OnPinch({&only});
    controls->OnPinch({&a, &b});
    controls->OnPinch({&a, &b});
    EXPECT_EQ(Names(), (std::vector<std::string>{"pinchIn"}));

    controls->ResetGesture();
    controls->OnPinch({&a, &b});
    EXPECT_EQ(Count("pinchIn"), 2);
}

} // namespace
