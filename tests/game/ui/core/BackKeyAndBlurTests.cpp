/*
 * Exercises the two UI helpers that lean on static state: the back-key stack and the blur
 * settings. The back-key tests load a small scene whose enabled components push their buttons onto
 * one shared stack, then press Escape for a frame and read the clicks that the button listeners
 * recorded. Because the stack is shared, its order follows the order in which objects are enabled,
 * and any component can pop a button that another one pushed. The blur test loads one authored
 * blur beside a blur source and checks which values reach the image, the source and the static
 * config copy.
 */
#include "tests/game/ui/core/UITestScene.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/TranslucentImage.h"
#include "engine/ui/TranslucentImageSource.h"

namespace UITests {
namespace {

using Clicks = std::vector<std::string>;

// Buttons "one" to "three" with back-key components in scene order, "bare" without a button, and
// "keeper" whose component leaves the top button on the stack; only "one", "two" and "three" start
// enabled.
class BackKeyTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Builds the JSON of one child object. The two bools become JSON literals: active decides
        // whether the component pushes its button on load, and keep is written to dontPopOnPush.
        auto button = [](const std::string& name, bool active, bool keep) {
            return R"({ "id": ")" + name + R"(", "name": ")" + name + R"(", "active": )" +
                   (active ? "true" : "false") +
                   R"(, "components": [ { "type": "RectTransform" }, { "type": "Button" },
                      { "type": "AndroidBackButton", "fields": { "dontPopOnPush": )" +
                   (keep ? "true" : "false") + " } } ] }";
        };
        // Load returns a list and the UI object is its first entry. The order of the children
        // matters, since the enabled ones push in that order: one, two, three, with three on top.
        // "bare" is written out by hand because the helper gives each object a Button.
        root = w.Load(
            R"({ "objects": [ { "id": "ui", "name": "UI", "components": [ { "type": "Canvas" } ], "children": [ )" +
            button("one", true, false) + "," + button("two", true, false) + "," +
            button("three", true, false) + "," + button("keeper", false, true) + R"(,
               { "id": "bare", "name": "bare", "active": false, "components": [ { "type": "AndroidBackButton" } ] } ] } ] })")
                   [0];
        // The listeners are added to the inactive "keeper" as well, so a click on it would show up
        // too. Capturing name by value copies a pointer to a string literal, which stays valid
        // after the loop.
        for (const char* name : {"one", "two", "three", "keeper"}) {
            auto* b = Object(name)->GetComponent<Engine::Button>();
            b->onClick.AddListener([this, name] { clicks.push_back(name); });
        }
    }
    // The name must belong to a child of the root, since the found transform is dereferenced
    // directly. Inactive children are found too, which the tests need to switch them on.
    Engine::GameObject* Object(const std::string& name) {
        return &root->transform().Find(name)->gameObject();
    }
    AndroidBackButton* Back(const std::string& name) {
        return Object(name)->GetComponent<AndroidBackButton>();
    }
    Engine::Button* ButtonOf(const std::string& name) { return Object(name)->GetComponent<Engine::Button>(); }
    // The key is injected before the step so that the components see it during that frame. One
    // call is one press followed by one frame.
    void PressBack() {
        Engine::InputSystem::Current().InjectKeyPress(Engine::KeyCode::Escape);
        w.Step();
    }
    Clicks clicks;
    Engine::GameObject* root = nullptr;
};

// A plain test without the fixture: no scene is loaded that could push buttons, and the reset
// empties whatever the static stack held before.
TEST(BackKeyStack, IsEmptyBeforeTheFirstPush) {
    AndroidBackButton::ResetForTests();
    EXPECT_EQ(AndroidBackButton::GetButtonCount(), 0);
}

TEST_F(BackKeyTest, EnabledButtonsStackInOrderAndAButtonlessComponentPushesNothing) {
    ASSERT_EQ(AndroidBackButton::GetButtonCount(), 3);
    EXPECT_EQ(AndroidBackButton::backButtons.back().Get(), ButtonOf("three"));
    Object("bare")->SetActive(true);
    EXPECT_EQ(AndroidBackButton::GetButtonCount(), 3);
    // Popping through "one" returns the button of "three", then that of "two": PopButton takes the
    // top of the shared stack, not the button of the component it is called on.
    EXPECT_EQ(Back("one")->PopButton(), ButtonOf("three"));
    EXPECT_EQ(Back("one")->PopButton(), ButtonOf("two"));
    EXPECT_EQ(AndroidBackButton::GetButtonCount(), 1);
    EXPECT_TRUE(clicks.empty()) << "popping clicks nothing";
}

TEST_F(BackKeyTest, EachEnabledInstanceClicksTheTopButtonOnceAPress) {
    Object("three")->SetActive(false);
    ASSERT_EQ(AndroidBackButton::GetButtonCount(), 2);
    PressBack();
    // Both enabled components react to the same press. The stack is [one, two], so the first to
    // run pops and clicks "two", and the second finds "one" on top. One press therefore empties a
    // stack of two.
    EXPECT_EQ(clicks, (Clicks{"two", "one"}));
    EXPECT_EQ(AndroidBackButton::GetButtonCount(), 0);
    // This frame has no new injection, so a component that reacted to the key being down rather
    // than to the press would have its chance to act again here.
    w.Step();
    EXPECT_EQ(clicks.size(), 2u) << "a held key does not press again";
    PressBack();
    EXPECT_EQ(clicks.size(), 2u) << "an empty stack clicks nothing";
}

TEST_F(BackKeyTest, AKeeperClicksTheTopButtonWithoutTakingIt) {
    Object("one")->SetActive(false);
    Object("two")->SetActive(false);
    Object("three")->SetActive(false);
    Object("keeper")->SetActive(true);
    // Disabling the three others took their buttons off the stack, so the single entry is the
    // keeper's own button, pushed when it was enabled.
    ASSERT_EQ(AndroidBackButton::GetButtonCount(), 1);
    // The stack becomes [keeper, one]. The press reaches only the keeper, which clicks "one" on
    // top and leaves both entries in place, hence the count of 2 below.
    Back("keeper")->PushButton(ButtonOf("one"));
    PressBack();
    EXPECT_EQ(clicks, (Clicks{"one"}));
    EXPECT_EQ(AndroidBackButton::GetButtonCount(), 2);
}

TEST_F(BackKeyTest, DisablingRemovesTheFirstOccurrenceOfItsButton) {
    // The extra push gives [one, two, three, two]. Disabling "two" removes index 1 and leaves
    // [one, three, two], so the later duplicate survives its owner being disabled.
    Back("one")->PushButton(ButtonOf("two"));
    Object("two")->SetActive(false);
    ASSERT_EQ(AndroidBackButton::GetButtonCount(), 3);
    EXPECT_EQ(AndroidBackButton::backButtons[0].Get(), ButtonOf("one"));
    EXPECT_EQ(AndroidBackButton::backButtons[1].Get(), ButtonOf("three"));
    EXPECT_EQ(AndroidBackButton::backButtons[2].Get(), ButtonOf("two"));
}

class BlurTest : public UITest {};

TEST_F(BlurTest, TheImageTakesTheDesignValuesAndTheSourceItsRateAndDownsamplingButKeepsItsBlur) {
    // The source has no authored fields, so it starts from its own defaults. The blur's values
    // differ from each other where they could be mixed up, for example 0.3, 0.2, 0.1 and 0.4 for
    // the four image values.
    w.Load(R"({ "objects": [
        { "id": "cam", "name": "Camera", "components": [ { "type": "TranslucentImageSource",
            "fields": { } } ] },
        { "id": "ui", "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
          { "id": "blur", "name": "Blur", "components": [ { "type": "RectTransform" },
            { "type": "UIBlur", "fields": { "blurTint": [0.5, 0.5, 0.5, 1], "vibrancy": 0.3, "brightness": 0.2,
                                            "flatten": 0.1, "spriteBlending": 0.4, "blurStrength": 40, "maxDepth": 3,
                                            "maxUpdateRate": 30, "downsample": 2 } } ] } ] } ] })");
    auto* blur = w.world.FindObjectOfType<UIBlur>();
    auto* source = w.world.FindObjectOfType<Engine::TranslucentImageSource>();
    Engine::TranslucentImage* image = blur->GetTranslucentImage();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->vibrancy, 0.3f);
    EXPECT_FLOAT_EQ(image->brightness, 0.2f);
    EXPECT_FLOAT_EQ(image->flatten, 0.1f);
    EXPECT_FLOAT_EQ(image->spriteBlending, 0.4f);
    EXPECT_FLOAT_EQ(image->color().r, 0.5f);
    EXPECT_EQ(image->source.Get(), source);
    EXPECT_EQ(source->maxUpdateRate, 30);
    EXPECT_EQ(source->downsample, 2);
    ASSERT_TRUE(UIBlur::configClone.has_value());
    // The authored strength 40 and depth 3 go to the static config copy. The source's own config
    // still reads 100 below, which shows that the copy is a separate object and that editing it
    // does not reach the source.
    EXPECT_FLOAT_EQ(UIBlur::configClone->strength, 40.0f);
    EXPECT_EQ(UIBlur::configClone->maxDepth, 3);
    EXPECT_FLOAT_EQ(source->blurConfig.strength, 100.0f);
    EXPECT_NE(UIBlur::translucentMat, nullptr);

    // The count is taken after loading because the first enabling may already have made requests.
    // One off and on cycle must then add exactly one.
    const int requests = source->requestCount();
    blur->gameObject().SetActive(false);
    blur->gameObject().SetActive(true);
    EXPECT_EQ(source->requestCount(), requests + 1) << "every enabling asks for a fresh blur";
}

} // namespace
} // namespace UITests
