/*
 * Checks a slider's mapping between finger position, value and fill, and a grid's placing of
 * cells. For the slider, a press or move is turned into a fraction of the fill area's width, then
 * into a value, which sets the fill's anchor and is reported to the listener. For the grid,
 * children are added first and one world step lays them out. Positions are measured from the
 * panel's top-left corner to each cell's middle.
 */
#include "tests/engine/ui/UITestRig.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Slider.h"

#include <vector>

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace {

class SliderTest : public ::testing::Test, public UIRig {
protected:
    // A 200 x 40 slider in the screen's centre (x 440..640) from 0 to 10, its fill inside a fill area
    // of the same size.
    void SetUp() override {
        GameObject* canvas = MakeCanvas("Overlay");
        RectTransform* rect = MakeRect(canvas, "Slider", {}, {200, 40});
        RectTransform* area = MakeRect(&rect->gameObject(), "FillArea", {}, {200, 40}, false);
        // The fill has no size of its own; it gets its width from the anchors that the slider
        // moves.
        fill = MakeRect(&area->gameObject(), "Fill", {}, {0, 0}, false);
        slider = rect->gameObject().AddComponent<Engine::Slider>();
        slider->fillRect = fill;
        slider->maxValue = 10.0f;
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        w.Step();
    }
    Engine::Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, ValuesAreClampedRoundedForWholeNumbersAndNotifiedOnlyOnAChange) {
    slider->wholeNumbers = true;
    // 3.6 rounds to 4 and is reported, so the following 4.0 is no change and stays silent. 20 is
    // clamped to 10 and reported. The last call changes the value without a report, leaving 2 of
    // 10, or 0.2.
    slider->SetValue(3.6f);
    slider->SetValue(4.0f);
    slider->SetValue(20.0f);
    slider->SetValueWithoutNotify(2.0f);
    EXPECT_EQ(heard, (std::vector<float>{4.0f, 10.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(SliderTest, APressAlongTheFillAreaSetsTheValueAndStretchesTheFill) {
    // x 490 is 50 into an area that starts at 440 and is 200 wide: a quarter, so 2.5 of 10. The
    // later x 590 is three quarters, so 7.5.
    input().InjectFingerDown(0, {490, 960});
    w.Step();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    input().InjectFingerMove(0, {590, 960});
    w.Step();
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    // The finger is now well outside the slider but still drives it, because the press began
    // there.
    input().InjectFingerMove(0, {900, 960});
    w.Step();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "past the end clamps";
    input().InjectFingerUp(0);
    w.Step();
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10.0f}));
}

// The press is at the spot that gives 2.5 in the test above, so an unchanged 0 comes from the flag
// and not from a miss.
TEST_F(SliderTest, ANonInteractableSliderIgnoresPresses) {
    slider->interactable = false;
    input().InjectFingerDown(0, {490, 960});
    w.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(heard.empty());
}

class GridTest : public ::testing::Test, public UIRig {};

// 400 wide with 100-wide cells and 10 spacing fits three columns; the fifth child starts the second row.
TEST_F(GridTest, AFlexibleGridFillsRowsFromTheUpperLeft) {
    GameObject* canvas = MakeCanvas("Overlay");
    RectTransform* panel = MakeRect(canvas, "Panel", {}, {400, 600}, false);
    auto* grid = panel->gameObject().AddComponent<Engine::GridLayoutGroup>();
    // Three columns take 3 * 100 + 2 * 10 = 320; a fourth would need 430, more than the panel's
    // 400.
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(MakeRect(&panel->gameObject(), "Cell" + std::to_string(i), {}, {1, 1}));
    w.Step();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Integer division gives the row. The last child, index 4, is in column 1 of row 1, so its
        // middle is at (110 + 50, -(55 + 25)) = (160, -80).
        const float column = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        EXPECT_FLOAT_EQ(cells[i]->size().x, 100.0f);
        EXPECT_FLOAT_EQ(cells[i]->size().y, 50.0f);
        EXPECT_FLOAT_EQ(cells[i]->anchoredPosition().x, column * 110 + 50);
        EXPECT_FLOAT_EQ(cells[i]->anchoredPosition().y, -(row * 55 + 25));
    }
}

TEST_F(GridTest, AFixedColumnCountAndVerticalStartAxisFillColumnsFirst) {
    GameObject* canvas = MakeCanvas("Overlay");
    RectTransform* panel = MakeRect(canvas, "Panel", {}, {400, 600}, false);
    auto* grid = panel->gameObject().AddComponent<Engine::GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    // The constraint still fixes two columns; the start axis only changes the filling order. Four
    // children need two rows, so the second child goes below the first instead of beside it.
    grid->startAxis = Engine::GridLayoutGroup::Axis::Vertical;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(MakeRect(&panel->gameObject(), "Cell" + std::to_string(i), {}, {1, 1}));
    w.Step();
    // Two columns of two rows: down the first column, then the second.
    const Vector2 expected[] = {{50, -25}, {50, -75}, {150, -25}, {150, -75}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(cells[i]->anchoredPosition().x, expected[i].x);
        EXPECT_FLOAT_EQ(cells[i]->anchoredPosition().y, expected[i].y);
    }
}

} // namespace
