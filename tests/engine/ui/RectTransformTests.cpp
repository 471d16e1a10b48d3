/*
 * Checks the arithmetic that turns anchors, pivot, size delta and anchored position into a
 * rectangle and world corners, on a canvas of 1080 x 1920 whose world units match pixels. Tests
 * set values through RectTransform and read them back through the Transform, or the other way
 * round, because both describe one position. Others cover the defaults, loading from scene text,
 * and how setters treat values that are out of range or not finite.
 */
#include "tests/engine/ui/UITestRig.h"

#include <cmath>
#include <limits>

using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// rect is measured from the pivot, with y up; worldMin and worldMax are the same rectangle placed
// on the canvas.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Engine::Rect rect;
    Vector2 worldMin, worldMax;
};

// The size is the anchor span plus sizeDelta. Stretched over the canvas with -40 this gives 1040 x
// 1880, with 20 left on each side. For TopLeftPivot the anchor is at (0, 1920), so the pivot lands
// at (50, 1860) and the rectangle hangs 200 below it, down to y 1660.
const RectCase kRectCases[] = {
    {"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {-100, -50, 200, 100}, {440, 910}, {640, 1010}},
    {"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {10, 20}, {110, 70}},
    {"StretchWithPadding", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {-520, -940, 1040, 1880}, {20, 20}, {1060, 1900}},
    {"TopLeftPivot", {0, 1}, {0, 1}, {0, 1}, {300, 200}, {50, -60}, {0, -200, 300, 200}, {50, 1660}, {350, 1860}},
};

class RectTable : public ::testing::TestWithParam<RectCase>, public UIRig {};

TEST_P(RectTable, OnAFullScreenCanvasGivesItsRectAndWorldCorners) {
    const RectCase& c = GetParam();
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect(canvas, "Widget", {}, {100, 100});
    rect->SetAnchorMin(c.anchorMin);
    rect->SetAnchorMax(c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.anchoredPosition);

    Engine::Rect r = rect->rect();
    EXPECT_FLOAT_EQ(r.x, c.rect.x);
    EXPECT_FLOAT_EQ(r.y, c.rect.y);
    EXPECT_FLOAT_EQ(r.width, c.rect.width);
    EXPECT_FLOAT_EQ(r.height, c.rect.height);
    // The corners run clockwise from the bottom left, so the second and third mix or repeat the
    // min and max values as written below.
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    ExpectNear2({corners[0].x, corners[0].y}, c.worldMin, 1e-3f, "bottom left");
    ExpectNear2({corners[1].x, corners[1].y}, {c.worldMin.x, c.worldMax.y}, 1e-3f, "top left");
    ExpectNear2({corners[2].x, corners[2].y}, c.worldMax, 1e-3f, "top right");
    ExpectNear2({corners[3].x, corners[3].y}, {c.worldMax.x, c.worldMin.y}, 1e-3f, "bottom right");
    ExpectNear2(rect->anchoredPosition(), c.anchoredPosition, 1e-3f, "anchored position reads back");
}

INSTANTIATE_TEST_SUITE_P(Rects, RectTable, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RectTransformTest : public ::testing::Test, public UIRig {};

// The badge hangs on the panel's top-right corner, so its local x is half the panel's width less
// 10: 200 - 10 = 190 before, 300 - 10 = 290 after. Its anchored position must not change; the
// local position is what follows the parent.
TEST_F(RectTransformTest, AParentResizeKeepsTheAnchoredPositionAndMovesTheChild) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeRect(canvas, "Panel", {}, {400, 400});
    RectTransform* badge = MakeRect(&panel->gameObject(), "Badge", {}, {20, 20});
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    badge->SetAnchoredPosition({-10, -10});
    // With a size delta of 0 and anchors at opposite corners, the fill is exactly as large as its
    // parent.
    RectTransform* fill = MakeRect(&panel->gameObject(), "Fill", {}, {0, 0});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    EXPECT_FLOAT_EQ(badge->transform().localPosition().x, 190.0f);

    panel->SetSizeDelta({600, 400});

    ExpectNear2(badge->anchoredPosition(), {-10, -10}, 1e-4f);
    EXPECT_FLOAT_EQ(badge->transform().localPosition().x, 290.0f) << "the top-right corner moved out by 100";
    EXPECT_FLOAT_EQ(badge->transform().position().x, 540.0f + 290.0f);
    EXPECT_FLOAT_EQ(fill->size().x, 600.0f) << "a stretched child takes the new size";
}

// Moving the Transform directly must show up in the anchored position. Anchor and pivot are both
// centred here, so the two values are equal.
TEST_F(RectTransformTest, TheTransformStaysTheTruthForTheAnchoredPosition) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect(canvas, "Widget", {30, 40}, {100, 100});
    rect->transform().SetLocalPosition({70, -5, 0});
    ExpectNear2(rect->anchoredPosition(), {70, -5}, 1e-4f);
}

TEST_F(RectTransformTest, ARectMadeInCodeIsAHundredSquareCentredOnItsAnchor) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    Engine::GameObject* o = w.world.CreateGameObject("Plain", &canvas->transform());
    auto* rect = o->AddComponent<RectTransform>();
    EXPECT_EQ(rect->size(), (Vector2{100, 100}));
    EXPECT_EQ(rect->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->anchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{0, 0}));
}

// Along x the anchors span the whole 1080 of the canvas. To reach a width of 500, the size delta
// has to become 500 - 1080 = -580.
TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsSizesAStretchedRect) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect(canvas, "Bar", {}, {0, 0});
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_FLOAT_EQ(rect->size().x, 500.0f);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 500.0f - 1080.0f);
}

// A refused call leaves the old value whole: the valid 10 beside the nan is not applied either.
// The five bad calls, three on the rect and two on the image, each log one error.
TEST_F(RectTransformTest, NonFiniteValuesAreRefusedWithAnError) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect(canvas, "Widget", {5, 6}, {100, 100});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    rect->SetSizeDelta({nan, 10});
    rect->SetAnchoredPosition({inf, 0});
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, nan);
    auto* image = rect->gameObject().GetComponent<Engine::Image>();
    image->SetFillAmount(nan);
    image->SetColor({1, 1, nan, 1});
    EXPECT_EQ(rect->sizeDelta(), (Vector2{100, 100}));
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{5, 6}));
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(image->color(), Engine::Color::white());
    EXPECT_EQ(w.log->Count(Engine::LogType::Error), 5u);
    EXPECT_TRUE(w.log->Contains("not a finite number"));
}

// Finite values outside the range are corrected to the nearest end, unlike nan, which leaves the
// old amount in place.
TEST_F(RectTransformTest, FillAmountIsClampedToZeroToOne) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    auto* image = MakeRect(canvas, "Bar", {}, {100, 10})->gameObject().GetComponent<Engine::Image>();
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

// The transform entry supplies the depth of 3 while the RectTransform fields supply x and y.
// Anchors and pivot are at the bottom left, so the world x equals the anchored 15. The image's
// type 3 loads as Filled, and the last colour byte, hex 80, is an alpha of 128/255.
TEST_F(RectTransformTest, SceneFilesSetRectsBesideTheTransform) {
    w.Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Label", "transform": {"position": [0, 0, 3]},
          "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
             "pivot": [0, 0], "sizeDelta": [120, 40], "anchoredPosition": [15, 25]}},
             {"type": "Image", "fields": {"sprite": "Bar", "type": 3, "fillAmount": 0.25, "color": "#FF000080"}}]}]}]})");
    Engine::Transform* label = w.world.FindGameObject("Canvas")->transform().Find("Label");
    // An assertion, not an expectation, because the pointer is dereferenced straight after.
    ASSERT_NE(label, nullptr);
    auto* rect = RectTransform::Of(*label);
    ExpectNear2(rect->anchoredPosition(), {15, 25}, 1e-4f);
    EXPECT_FLOAT_EQ(label->position().x, 15.0f);
    EXPECT_FLOAT_EQ(label->localPosition().z, 3.0f) << "depth stays the transform's";
    auto* image = label->gameObject().GetComponent<Engine::Image>();
    EXPECT_EQ(image->sprite, "Bar");
    EXPECT_EQ(image->type, Engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_NEAR(image->alpha(), 128.0f / 255.0f, 1e-4f);
}

}  // namespace
