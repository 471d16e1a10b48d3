/*
 * Checks UI tweens against simulated time, and event calls that are bound in scene JSON. The tween
 * tests build widgets in code, step the world 0.05 s at a time and compare values on the way and
 * at the end. The event tests load a small scene whose Button and Toggle name methods of Panel,
 * fire the events and read what Panel recorded. The table at the end loads scenes with faulty
 * calls and expects a LoadError and an empty world. gtest builds a new fixture, and with it a new
 * world, for each test.
 */
#include "tests/engine/ui/UITestRig.h"

#include "engine/time/Ease.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITweens.h"

using Engine::Vector2;

namespace {

class UITweenTest : public ::testing::Test, public UIRig {};

TEST_F(UITweenTest, ADelayedOutQuadFillTrailsItsBar) {
    auto* image = MakeRect(MakeCanvas("Overlay"), "Trail", {}, {300, 20})->gameObject().GetComponent<Engine::Image>();
    // The fill runs from 1 to 0.6 over 0.3 s after a wait of 0.3 s, so it ends at 0.6 s, the
    // twelfth step.
    Engine::UITweens::FillAmount(*image, 0.6f, 0.3f).SetDelay(0.3f).SetEase(Engine::Ease::OutQuad);
    w.Step(6);  // 0.3 s
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    w.Step(3);  // 0.45 s: half way, eased to three quarters
    // OutQuad at t = 0.5 gives 1 - 0.5 * 0.5 = 0.75, and 1 - 0.4 * 0.75 = 0.7.
    EXPECT_NEAR(image->fillAmount(), 0.7f, 1e-5f);
    w.Step(3);  // 0.6 s
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.6f);
    EXPECT_FALSE(Engine::Tweens::IsTweening(image));
}

TEST_F(UITweenTest, UnscaledFadesRunWhileTimeStandsStill) {
    Engine::GameObject* canvas = MakeCanvas("Overlay");
    auto* group = canvas->AddComponent<Engine::CanvasGroup>();
    auto* label = MakeRect(canvas, "Label", {}, {10, 10})->gameObject().GetComponent<Engine::Image>();
    Engine::Time::SetTimeScale(0.0f);
    Engine::UITweens::Fade(*group, 0.0f, 0.25f).SetUnscaled();
    Engine::UITweens::Fade(*label, 0.0f, 0.25f);
    w.Step(5);
    // The time scale is global, so it is put back before the checks. The five steps covered the
    // whole 0.25 s of the unscaled fade.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(label->alpha(), 1.0f) << "a scaled fade waits for time";
}

TEST_F(UITweenTest, AnchoredPositionAndSizeTweensMoveTheRect) {
    auto* rect = MakeRect(MakeCanvas("Overlay"), "Panel", {0, -100}, {100, 100});
    Engine::UITweens::AnchorPosY(*rect, 200.0f, 0.2f).SetEase(Engine::Ease::Linear);
    Engine::UITweens::SizeDelta(*rect, {300, 100}, 0.2f).SetEase(Engine::Ease::Linear);
    w.Step(2);
    // Two steps are 0.1 s of the 0.2 s, so y is half way from -100 to 200.
    ExpectNear2(rect->anchoredPosition(), {0, 50}, 1e-3f);
    w.Step(2);
    ExpectNear2(rect->anchoredPosition(), {0, 200}, 1e-3f);
    EXPECT_EQ(rect->sizeDelta(), (Vector2{300, 100}));
    EXPECT_FLOAT_EQ(rect->transform().localPosition().y, 200.0f);
}

// A scene component with methods that scene files may bind.
class Panel : public Engine::Component {
public:
    int settings = 0;
    std::vector<bool> flags;
    float volume = 0.0f;
    void OnSettings() { ++settings; }
    void SetFlag(bool on) { flags.push_back(on); }
    void SetVolume(float v) { volume = v; }
    static void RegisterFields(Engine::TypeBinding<Panel>& b) {
        // A scene's "method" must match one of these strings; the C++ names alone are not enough.
        b.Method("OnSettings", &Panel::OnSettings).Method("SetFlag", &Panel::SetFlag).Method("SetVolume", &Panel::SetVolume);
    }
};

class AuthoredEventTest : public ::testing::Test, public UIRig {
protected:
    AuthoredEventTest() { w.registry().Register<Panel>("UIBasePanel"); }
    // Splices the two JSON arrays of calls, unquoted, into the scene as onClick and
    // onValueChanged. The calls reach the panel through the id "ui". The default "[]" binds
    // nothing to the toggle.
    std::string Scene(const std::string& buttonCalls, const std::string& toggleCalls = "[]") {
        return R"({"objects": [{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}, {"type": "UIBasePanel"}],
          "children": [{"id": "settings", "name": "Settings", "components": [{"type": "Image"},
              {"type": "Button", "fields": {"onClick": )" + buttonCalls + R"(}}]},
            {"id": "music", "name": "Music", "components": [{"type": "Toggle", "fields": {"onValueChanged": )" +
               toggleCalls + R"(}}]}]}]})";
    }
    Panel* panel() { return w.world.FindObjectOfType<Panel>(); }
};

TEST_F(AuthoredEventTest, ABoundCallWithNoArgumentRunsOnClick) {
    w.Load(Scene(R"([{"target": {"ref": "ui", "component": "UIBasePanel"}, "method": "OnSettings"}])"));
    auto* button = w.world.FindObjectOfType<Engine::Button>();
    int codeCalls = 0;
    button->onClick.AddListener([&] { ++codeCalls; });
    button->onClick.Invoke();
    EXPECT_EQ(panel()->settings, 1);
    EXPECT_EQ(codeCalls, 1);
    // Drops the listener added in code but not the call from the scene, so the next Invoke raises
    // settings to 2 and leaves codeCalls at 1.
    button->onClick.RemoveAllListeners();
    button->onClick.Invoke();
    EXPECT_EQ(panel()->settings, 2) << "scene-bound calls outlive RemoveAllListeners";
    EXPECT_EQ(codeCalls, 1);
}

TEST_F(AuthoredEventTest, AStaticArgumentAndTheTogglesOwnValueReachTheirMethods) {
    w.Load(Scene(R"([{"target": {"ref": "ui", "component": "UIBasePanel"}, "method": "SetFlag", "arg": true},
                     {"target": {"ref": "ui", "component": "UIBasePanel"}, "method": "SetVolume", "arg": 1}])",
                 R"([{"target": {"ref": "ui", "component": "UIBasePanel"}, "method": "SetFlag"}])"));
    w.world.FindObjectOfType<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(panel()->flags, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(panel()->volume, 1.0f) << "a whole number suits a float";
    auto* toggle = w.world.FindObjectOfType<Engine::Toggle>();
    ASSERT_TRUE(toggle->isOn());
    // The toggle starts on, so the first call is a change and passes its new value, false, to
    // SetFlag. The second changes nothing, and the third changes the value silently, so flags
    // gains one entry.
    toggle->SetIsOn(false);
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(panel()->flags, (std::vector<bool>{true, false})) << "only a change notifies";
}

// One faulty onClick list: calls is the JSON array put into the scene, and message is text that
// the error must contain, not necessarily all of it.
struct BadCall {
    const char* name;
    const char* calls;
    const char* message;
};
// The pointer in the first row leads to the first root object (UI), its first child (Settings),
// that child's second component (the Button after the Image) and the first onClick call. The third
// row leaves out "arg", which works on a toggle because it passes its own bool, but a click has no
// value to pass.
const BadCall kBadCalls[] = {
    {"UnknownMethod", R"([{"target": {"ref": "ui", "component": "UIBasePanel"}, "method": "OnSetings"}])",
     "<inline>: /objects/0/children/0/components/1/fields/onClick/0/method: unknown method \"OnSetings\" of UIBasePanel"},
    {"WrongArgument", R"([{"target": {"ref": "ui", "component": "UIBasePanel"}, "method": "SetFlag", "arg": "yes"}])",
     "takes a bool, not a string"},
    {"MissingArgument", R"([{"target": {"ref": "ui", "component": "UIBasePanel"}, "method": "SetFlag"}])",
     "takes a bool; give it an \"arg\""},
    {"ArgumentForNone", R"([{"target": {"ref": "ui", "component": "UIBasePanel"}, "method": "OnSettings", "arg": 2}])",
     "takes no argument"},
};

class BadCallTable : public ::testing::TestWithParam<BadCall>, public UIRig {};

TEST_P(BadCallTable, FailsTheLoadNamingFileAndPointer) {
    w.registry().Register<Panel>("UIBasePanel");
    const std::string scene =
        R"({"objects": [{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}, {"type": "UIBasePanel"}],
          "children": [{"id": "settings", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": )" +
        std::string(GetParam().calls) + "}}]}]}]}";
    try {
        w.Load(scene);
        // FAIL returns from the test, so the object count below is checked only after a LoadError
        // was caught.
        FAIL() << "loaded";
    } catch (const Engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(w.world.objectCount(), 0u) << "nothing half-loaded stays";
}

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Calls, BadCallTable, ::testing::ValuesIn(kBadCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
