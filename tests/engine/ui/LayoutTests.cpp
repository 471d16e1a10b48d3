/*
 * Builds small trees of layout groups and compares the sizes and positions given to their children
 * with sums worked out by hand. Most tests change something, step the world once and read the
 * result; one forces an immediate rebuild and takes no step. Groups place children from their
 * top-left corner, so y is negative going down, and with centred pivots a position is the offset
 * to a child's middle: the space before it plus half its size.
 */
#include "tests/engine/ui/UITestRig.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using Engine::GameObject;
using Engine::LayoutElement;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::VerticalLayoutGroup;

namespace {

// Makes a child whose height request comes from its LayoutElement. The 50 x 50 start size differs
// from the expected results, so a pass shows that the group really resized it.
RectTransform* Row(UIRig& rig, GameObject* parent, const std::string& name, float preferredHeight) {
    auto* rect = rig.MakeRect(parent, name, {}, {50, 50});
    auto* e = rect->gameObject().AddComponent<LayoutElement>();
    e->preferredHeight = preferredHeight;
    return rect;
}

// Expected heights of the two active rows, which ask for 100 and 50. The positions are derived
// from these in the test.
struct ColumnCase {
    const char* name;
    bool forceExpandHeight;
    float firstHeight, secondHeight;
};
const ColumnCase kColumnCases[] = {
    {"PreferredHeights", false, 100.0f, 50.0f},
    // 600 - padding 70 - rows 150 - spacing 5 leaves 375, half each.
    {"ForceExpandSharesTheSurplus", true, 287.5f, 237.5f},
};

class ColumnTable : public ::testing::TestWithParam<ColumnCase>, public UIRig {};

TEST_P(ColumnTable, AVerticalGroupPlacesItsActiveChildrenFromTheTop) {
    GameObject* canvas = MakeCanvas("Overlay");
    auto* panel = MakeRect(canvas, "Panel", {}, {400, 600}, false);
    auto* group = panel->gameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the width left is 400 - 10 - 20 = 370 and the first
    // row starts 30 below the top.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childForceExpandHeight = GetParam().forceExpandHeight;
    RectTransform* first = Row(*this, &panel->gameObject(), "First", 100);
    RectTransform* hidden = Row(*this, &panel->gameObject(), "Hidden", 70);
    // If the hidden row were counted, it would push the second one down by 75, its 70 plus one
    // more spacing of 5.
    hidden->gameObject().SetActive(false);
    RectTransform* second = Row(*this, &panel->gameObject(), "Second", 50);
    w.Step();

    const float h1 = GetParam().firstHeight, h2 = GetParam().secondHeight;
    EXPECT_EQ(first->size(), (Vector2{370, h1})) << "controlled width: the panel less the side padding";
    EXPECT_EQ(second->size(), (Vector2{370, h2}));
    ExpectNear2(first->anchoredPosition(), {10 + 185, -30 - h1 / 2}, 1e-3f);
    // With preferred heights this is -(30 + 100 + 5) - 25 = -160. With forced expansion the second
    // row spans 322.5 to 560 from the top, ending exactly at the bottom padding of 40.
    ExpectNear2(second->anchoredPosition(), {10 + 185, -(30 + h1 + 5) - h2 / 2}, 1e-3f, "the inactive row takes no room");
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnTable, ::testing::ValuesIn(kColumnCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LayoutTest : public ::testing::Test, public UIRig {};

// Follows one column through three states, with a single step after each change. The inactive
// middle row first takes no room, then pushes the last row from -125 to -195, and finally the last
// row moves to the top at -25. No rebuild is requested by hand; the group has to notice activation
// and sibling order itself.
TEST_F(LayoutTest, ActivatingAChildRelaysOutInThatFrame) {
    GameObject* canvas = MakeCanvas("Overlay");
    auto* panel = MakeRect(canvas, "Panel", {}, {400, 600}, false);
    auto* group = panel->gameObject().AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    Row(*this, &panel->gameObject(), "First", 100);
    RectTransform* middle = Row(*this, &panel->gameObject(), "Middle", 70);
    middle->gameObject().SetActive(false);
    RectTransform* last = Row(*this, &panel->gameObject(), "Last", 50);
    w.Step();
    EXPECT_FLOAT_EQ(last->anchoredPosition().y, -100 - 25);

    middle->gameObject().SetActive(true);
    w.Step();
    EXPECT_FLOAT_EQ(last->anchoredPosition().y, -170 - 25);
    EXPECT_FLOAT_EQ(middle->anchoredPosition().y, -100 - 35);

    last->transform().SetSiblingIndex(0);
    w.Step();
    EXPECT_FLOAT_EQ(last->anchoredPosition().y, -25) << "a new sibling order is noticed too";
}

// Heights must travel upwards before positions can go down: cells give 40, 50 and 60 to their
// rows, the column adds two gaps of 10, and the fitter sets the content to 170. The rows have no
// LayoutElement, so their height comes from their own horizontal group. All of it must settle in
// one call.
TEST_F(LayoutTest, AnImmediateRebuildSizesNestedGroupsUnderASizeFitter) {
    GameObject* canvas = MakeCanvas("Overlay");
    auto* content = MakeRect(canvas, "Content", {}, {400, 10}, false);
    auto* column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    column->spacing = 10;
    content->gameObject().AddComponent<Engine::ContentSizeFitter>()->verticalFit =
        Engine::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        auto* row = MakeRect(&content->gameObject(), "Row" + std::to_string(i), {}, {100, 10}, false);
        row->gameObject().AddComponent<Engine::HorizontalLayoutGroup>();
        Row(*this, &row->gameObject(), "Cell", 40.0f + static_cast<float>(i) * 10.0f);
    }
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    EXPECT_FLOAT_EQ(content->size().y, 40 + 50 + 60 + 2 * 10) << "no frame needed";
    auto* third = RectTransform::Of(*content->transform().GetChild(2));
    EXPECT_FLOAT_EQ(third->size().y, 60.0f);
    // The first two rows and two gaps take 110, and half of the third row's 60 brings its middle
    // to -140.
    EXPECT_FLOAT_EQ(third->anchoredPosition().y, -(40 + 10 + 50 + 10) - 30.0f);
}

TEST_F(LayoutTest, ChangingATextReLaysOutItsGroup) {
    GameObject* canvas = MakeCanvas("Overlay");
    auto* bar = MakeRect(canvas, "Bar", {}, {1000, 100}, false);
    auto* row = bar->gameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    // Without this the surplus of the 1000-wide bar would be shared out and the widths would no
    // longer equal the preferred ones.
    row->childForceExpandWidth = false;
    auto* label = MakeRect(&bar->gameObject(), "Label", {}, {10, 10}, false);
    auto* text = label->gameObject().AddComponent<Engine::Text>();
    // A character is half the font size wide, so four take 40 and eight take 80. The icon is 30
    // wide, which puts its middle 15 past the label's end.
    text->fontSize = 20;
    text->SetText("abcd");
    auto* icon = Row(*this, &bar->gameObject(), "Icon", 10);
    icon->gameObject().GetComponent<LayoutElement>()->preferredWidth = 30;
    w.Step();
    EXPECT_FLOAT_EQ(label->size().x, 40.0f);
    EXPECT_FLOAT_EQ(icon->anchoredPosition().x, 40 + 15);
    text->SetText("abcdefgh");
    w.Step();
    EXPECT_FLOAT_EQ(label->size().x, 80.0f);
    EXPECT_FLOAT_EQ(icon->anchoredPosition().x, 80 + 15);
}

TEST_F(LayoutTest, IgnoredChildrenKeepTheirPlace) {
    GameObject* canvas = MakeCanvas("Overlay");
    auto* panel = MakeRect(canvas, "Panel", {}, {400, 600}, false);
    panel->gameObject().AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    RectTransform* free = Row(*this, &panel->gameObject(), "Free", 100);
    // An ignored child keeps the position set from code and uses up no space, so the next row sits
    // at -25 as if it were the first.
    free->gameObject().GetComponent<LayoutElement>()->ignoreLayout = true;
    free->SetAnchoredPosition({33, 44});
    RectTransform* placed = Row(*this, &panel->gameObject(), "Placed", 50);
    w.Step();
    ExpectNear2(free->anchoredPosition(), {33, 44}, 1e-4f);
    EXPECT_FLOAT_EQ(placed->anchoredPosition().y, -25.0f);
}

}  // namespace
