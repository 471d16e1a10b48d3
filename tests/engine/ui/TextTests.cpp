/*
 * Checks the rich text parser, which splits marked-up text into styled runs, and the text
 * component, which measures, wraps and auto-sizes those runs. Sizes in tags are turned into a
 * scale relative to the base font size passed to the parser. Measuring uses fixed metrics: a
 * character is half its font size wide, a sprite is as wide as the font size, and a line is 1.2
 * times the font size high. The expected numbers below follow from these.
 */
#include "tests/engine/ui/UITestRig.h"

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using Engine::RichText;
using Engine::TextRun;

namespace {

class TextTest : public ::testing::Test, public UIRig {
protected:
    // The parser only accepts sprites it can find in a registered atlas, so these names must be in
    // place before a test parses a sprite tag.
    TextTest() { Engine::SpriteAtlases::Register("Resources_Atlas", {"ResourceIcons_Gold", "ResourceIcons_Wood"}); }
    Engine::Text* MakeText(Engine::Vector2 size) {
        auto* rect = MakeRect(MakeCanvas("Overlay"), "Label", {}, size, false);
        auto* text = rect->gameObject().AddComponent<Engine::Text>();
        text->fontSize = 36;
        return text;
    }
};

// The sprite stands in the plain text as a mark. The first run's scale is 48 / 36, and closing the
// size tag brings it back to 1.
TEST_F(TextTest, ASizedNumberAndAnInlineSpriteParseToTwoRuns) {
    auto parse = RichText::Parse(R"(<size=48>12</size><sprite="Resources_Atlas" name="ResourceIcons_Gold">)", 36);
    EXPECT_EQ(parse.parsedText, std::string("12") + RichText::SpriteMark);
    ASSERT_EQ(parse.runs.size(), 2u);
    EXPECT_EQ(parse.runs[0].text, "12");
    EXPECT_FLOAT_EQ(parse.runs[0].sizeScale * 36, 48.0f);
    EXPECT_EQ(parse.runs[1].kind, TextRun::Kind::Sprite);
    EXPECT_EQ(parse.runs[1].sprite, "ResourceIcons_Gold");
    EXPECT_FLOAT_EQ(parse.runs[1].sizeScale, 1.0f) << "the size tag closed before the sprite";
    EXPECT_TRUE(w.log->entries.empty());
}

TEST_F(TextTest, AnUnknownSpriteIsLeftOutWithOneWarningPerName) {
    const std::string text = R"(12<sprite="Resources_Atlas" name="ResourceIcons_Ruby">)";
    EXPECT_EQ(RichText::Parse(text, 36).parsedText, "12");
    EXPECT_EQ(RichText::Parse(text, 36).parsedText, "12");
    EXPECT_EQ(RichText::Parse(R"(<sprite="Nowhere" name="X">)", 36).parsedText, "");
    // Three parses but two missing names: the ruby sprite is warned about once although it is
    // parsed twice.
    EXPECT_EQ(w.log->Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(w.log->Contains("ResourceIcons_Ruby"));
    EXPECT_TRUE(w.log->Contains("Nowhere"));
}

struct TagCase {
    const char* name;
    const char* text;
    const char* parsed;
};
// Known tags vanish from the visible text, with a line break tag leaving a newline. A tag that
// can't be understood stays as typed, so the reader sees it instead of losing text.
const TagCase kTagCases[] = {
    {"BoldAndColourTagsGoOut", "<b>A</b><color=red>B</color><color=#00FF00>C</color>", "ABC"},
    {"LineBreakTag", "one<br>two", "one\ntwo"},
    {"VerticalOffset", "x<voffset=10>y</voffset>", "xy"},
    {"MalformedSizeShowsLiterally", "<size=big>x", "<size=big>x"},
    {"UnknownTagShowsLiterally", "<wave>x</wave>", "<wave>x</wave>"},
    {"UnclosedAngleShowsLiterally", "a < b", "a < b"},
    {"UnknownColourShowsLiterally", "<color=mauve>x", "<color=mauve>x"},
};

class TagTable : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagTable, TagsLeaveTheVisibleText) {
    // Atlases are reached through static calls, not through the fixture, so they are reset before
    // this table parses.
    Engine::SpriteAtlases::ResetForTests();
    EXPECT_EQ(RichText::Parse(GetParam().text, 36).parsedText, GetParam().parsed);
}

INSTANTIATE_TEST_SUITE_P(Tags, TagTable, ::testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bold tag closes before the colour tag that was opened inside it. Each style ends at its own
// closing tag, giving a bold A, a bold blue B and a plain blue C.
TEST_F(TextTest, RunsCarryTheirStyle) {
    auto parse = RichText::Parse("<b>A<color=#0000FF>B</b>C</color>", 36);
    ASSERT_EQ(parse.runs.size(), 3u);
    EXPECT_TRUE(parse.runs[0].bold);
    EXPECT_FALSE(parse.runs[0].hasColor);
    EXPECT_TRUE(parse.runs[1].bold);
    EXPECT_EQ(parse.runs[1].color, Engine::Color::blue());
    EXPECT_FALSE(parse.runs[2].bold);
    EXPECT_TRUE(parse.runs[2].hasColor);
}

TEST_F(TextTest, FixedMetricsMeasureCharactersSpritesAndLines) {
    Engine::Text* text = MakeText({1000, 500});
    text->SetText(R"(<size=48>12</size><sprite="Resources_Atlas" name="ResourceIcons_Gold">)");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 2 * 24.0f + 36.0f);
    // The tallest run sets the line height, here the digits at size 48 and not the sprite at 36.
    EXPECT_FLOAT_EQ(text->preferredHeight(), 1.2f * 48.0f);
    // Spacing is in hundredths of the font size and is added to every character, the last
    // included: 4 * 36 * 0.46 = 66.24.
    text->characterSpacing = -4;
    text->SetText("abcd");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 4 * 36 * (0.5f - 0.04f));
}

TEST_F(TextTest, WordsWrapAtTheRectWidth) {
    Engine::Text* text = MakeText({200, 500});
    text->fontSize = 20;  // 10 per character: 20 characters a line
    text->SetText("aaaa bbbb cccc dddd eeee");
    const auto& layout = text->layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 190.0f) << "four words and their spaces, the trailing one left out";
    EXPECT_EQ(layout.lines[1].runs.front().text, "eeee");
    EXPECT_FLOAT_EQ(layout.height, 2 * 24.0f);
    text->enableWordWrapping = false;
    EXPECT_EQ(text->layout().lines.size(), 1u);
}

// Size 20 makes ten characters exactly 100 wide, and 21 would need 105. For "ABC" the width would
// allow 66, but 1.2 * 42 = 50.4 is over the height of 50, so 41 wins. A hundred characters need
// 500 even at size 10, so the minimum is used although it overflows.
TEST_F(TextTest, AutoSizeTakesTheLargestWholeSizeThatFits) {
    Engine::Text* text = MakeText({100, 50});
    // With wrapping on, long text could break into lines and the width would no longer limit the
    // size as worked out here.
    text->enableWordWrapping = false;
    text->enableAutoSizing = true;
    text->fontSizeMin = 10;
    text->fontSizeMax = 72;
    text->SetText("ABCDEFGHIJ");
    EXPECT_FLOAT_EQ(text->renderedFontSize(), 20.0f) << "ten characters of half the size fill 100";
    text->SetText("ABC");
    EXPECT_FLOAT_EQ(text->renderedFontSize(), 41.0f) << "now the height limits it: 1.2 x 41 <= 50";
    text->SetText(std::string(100, 'x'));
    EXPECT_FLOAT_EQ(text->renderedFontSize(), 10.0f) << "nothing fits: the smallest size";
}

}  // namespace
