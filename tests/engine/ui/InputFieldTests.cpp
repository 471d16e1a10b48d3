/*
 * Drives a text field from code and from injected keyboard input, then compares its text, its
 * focus and the change notifications it sent. The fixture wires the field to its two child texts
 * and logs notifications in heard, so tests can check their order as well as their number. Type
 * and Press inject input and then step the world, so expectations see the state after the frame.
 * Focus is shared between fields: selecting one takes it from another.
 */
#include "tests/engine/ui/UITestRig.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

using Engine::GameObject;
using Engine::InputField;
using Engine::KeyCode;

namespace {

// A 400 x 80 field in the screen's centre with its text and placeholder children.
class InputFieldTest : public ::testing::Test, public UIRig {
protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas("Overlay");
        GameObject* fieldObject = &MakeRect(canvas, "Field", {}, {400, 80})->gameObject();
        text = MakeRect(fieldObject, "Text", {}, {380, 70}, false)->gameObject().AddComponent<Engine::Text>();
        hint = MakeRect(fieldObject, "Placeholder", {}, {380, 70}, false)->gameObject().AddComponent<Engine::Text>();
        hint->SetText("TYPE HERE");
        field = fieldObject->AddComponent<InputField>();
        field->textComponent = text;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](std::string v) { heard.push_back(std::move(v)); });
        w.Step();
    }
    void Type(const std::string& utf8) {
        input().InjectText(utf8);
        w.Step();
    }
    void Press(KeyCode key) {
        input().InjectKeyPress(key);
        w.Step();
    }

    InputField* field = nullptr;
    Engine::Text* text = nullptr;
    Engine::Text* hint = nullptr;
    std::vector<std::string> heard;
};

TEST_F(InputFieldTest, TextSetFromCodeShowsNotifiesOnceAndHidesThePlaceholder) {
    EXPECT_TRUE(hint->enabled());
    field->SetText("42");
    // Setting the same text again must stay silent, which is why heard holds a single entry below.
    field->SetText("42");
    EXPECT_EQ(text->text(), "42");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(heard, std::vector<std::string>{"42"});
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(InputFieldTest, OnlyTheSelectedFieldTakesTypedTextAndBackspaceRemovesACharacter) {
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    Tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    // The two escaped bytes are one UTF-8 character. One Backspace must remove both, and text
    // injected together is reported once, not once per character.
    Type("h\xC3\xA9");
    Type("y");
    Press(KeyCode::Backspace);
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "h");
    EXPECT_EQ(heard, (std::vector<std::string>{"h\xC3\xA9", "h\xC3\xA9y", "h\xC3\xA9", "h"}));
    Press(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    Type("x");
    EXPECT_EQ(field->text(), "h");
}

TEST_F(InputFieldTest, SelectingAnotherFieldOrHidingThisOneTakesTheKeyboardAway) {
    field->Select();
    auto* other = w.world.CreateGameObject("Other")->AddComponent<InputField>();
    other->Select();
    EXPECT_FALSE(field->isFocused());
    Type("7");
    EXPECT_EQ(other->text(), "7");
    EXPECT_EQ(field->text(), "");
    other->gameObject().SetActive(false);
    EXPECT_EQ(InputField::focused(), nullptr);
}

// A limit of 0 means no limit. The start text goes in through SetText before the typing, and name
// becomes the test's suffix, so it must be a valid identifier part.
struct TypingCase {
    const char* name;
    InputField::ContentType type;
    int limit;
    const char* start;
    const char* typed;
    const char* expected;
};

// InputFieldTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class InputFieldTyping : public InputFieldTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(InputFieldTyping, KeepsWhatItsContentTypeAndLimitAllow) {
    const TypingCase& c = GetParam();
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->SetText(c.start);
    field->Select();
    Type(c.typed);
    EXPECT_EQ(field->text(), c.expected);
}

// A minus is taken only while the text is empty: "-12-3" gives "-123". With limit 3, a two-byte
// character counts as one, so "a" and "b" fit and "c" is dropped. That literal is split because
// the hex escape would otherwise swallow the "ab".
const TypingCase kTypingCases[] = {
    {"StandardKeepsEverything", InputField::ContentType::Standard, 0, "", "a-1 b", "a-1 b"},
    {"IntegerKeepsDigits", InputField::ContentType::IntegerNumber, 0, "", "1a2.3", "123"},
    {"IntegerTakesALeadingMinus", InputField::ContentType::IntegerNumber, 0, "", "-12-3", "-123"},
    {"IntegerRefusesAMinusAfterText", InputField::ContentType::IntegerNumber, 0, "5", "-6", "56"},
    {"ControlCharactersAreDropped", InputField::ContentType::Standard, 0, "", "a\tb\n", "ab"},
    {"TheLimitCountsCharacters", InputField::ContentType::Standard, 3, "\xC3\xA9", "abc", "\xC3\xA9" "ab"},
};

INSTANTIATE_TEST_SUITE_P(Cases, InputFieldTyping, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
