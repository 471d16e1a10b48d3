/*
 * Injects finger presses, moves and lifts on a 1080 x 1920 screen and checks which object receives
 * the pointer events and whether a click results. A finger event is injected, then the world is
 * stepped, and then the click counters and the recorded event trace are read. A click needs the
 * lift to happen on the pressed object, with no drag having taken the press over. The order of the
 * trace matters as much as its contents.
 */
#include "tests/engine/ui/UITestRig.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

using Engine::Button;
using Engine::GameObject;
using Engine::Vector2;

namespace {

class PointerRoutingTest : public ::testing::Test, public UIRig {
protected:
    // A 200 x 100 button in the middle of an overlay canvas that counts its clicks.
    Button* MakeButton(GameObject* parent) {
        // In the middle of the canvas it covers x 440..640 and y 910..1010, so a touch at (540,
        // 960) hits its centre.
        auto* rect = MakeRect(parent, "Button", {}, {200, 100});
        auto* button = rect->gameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        // The recorder sits on the same object as the button, so its trace shows the events that
        // the button's object gets. It writes into the fixture's trace through a pointer.
        auto* recorder = rect->gameObject().AddComponent<PointerRecorder>();
        recorder->trace = &trace;
        return button;
    }
    // Initialised with the fixture, after the UIRig base is built, so each test starts with its
    // own canvas.
    GameObject* canvas = MakeCanvas("Overlay");
    int clicks = 0;
    std::vector<std::string> trace;
};

TEST_F(PointerRoutingTest, DownAndUpOnAButtonClickItOnce) {
    MakeButton(canvas);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"Button enter", "Button down", "Button up", "Button click", "Button exit"}));
}

TEST_F(PointerRoutingTest, MovingOffBeforeLiftingExitsAndDoesNotClick) {
    MakeButton(canvas);
    input().InjectFingerDown(0, {540, 960});
    w.Step();
    // At y 1300 the finger is outside the button. The pressed object still gets its up event when
    // the finger lifts, after the exit, but no click.
    input().InjectFingerMove(0, {540, 1300});
    w.Step();
    EXPECT_EQ(trace.back(), "Button exit") << "the exit comes with the finger update";
    input().InjectFingerUp(0);
    w.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"Button enter", "Button down", "Button exit", "Button up"}));
}

// In each case one of the two flags is off and the other on, showing that either alone is enough
// to block the click.
struct BlockCase {
    const char* name;
    bool ownInteractable;
    bool groupInteractable;
};
const BlockCase kBlockCases[] = {{"OwnFlagOff", false, true}, {"GroupAboveOff", true, false}};

class NotInteractable : public ::testing::TestWithParam<BlockCase>, public UIRig {};

TEST_P(NotInteractable, AButtonThatIsNotInteractableIsNotClicked) {
    GameObject* canvas = MakeCanvas("Overlay");
    auto* panel = MakeRect(canvas, "Panel", {}, {600, 600}, false);
    panel->gameObject().AddComponent<Engine::CanvasGroup>()->interactable = GetParam().groupInteractable;
    auto* rect = MakeRect(&panel->gameObject(), "Button", {}, {200, 100});
    auto* button = rect->gameObject().AddComponent<Button>();
    button->interactable = GetParam().ownInteractable;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_FALSE(button->IsInteractable());
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1) << "invoking the event itself always runs it";
}

INSTANTIATE_TEST_SUITE_P(Blocks, NotInteractable, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The hit lands on the icon's image, which has no click handler, and climbs to the button on the
// holder. The second tap at x 690 is inside the holder (340..740) but beside the icon (490..590),
// so nothing is hit.
TEST_F(PointerRoutingTest, TheClickGoesToTheHandlerOnTheHitImagesParent) {
    auto* holder = MakeRect(canvas, "Holder", {}, {400, 400}, false);
    Button* button = holder->gameObject().AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    MakeRect(&holder->gameObject(), "Icon", {}, {100, 100});
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    Tap({540 + 150, 960});
    EXPECT_EQ(clicks, 1) << "the holder has no graphic of its own to hit";
}

TEST_F(PointerRoutingTest, ATwelvePixelDragInAScrollViewScrollsAndDoesNotClick) {
    auto* view = MakeRect(canvas, "Scroll", {}, {400, 400});
    auto* scroll = view->gameObject().AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    // Without inertia and with unrestricted movement, the content moves exactly as far as the
    // finger: 12 up, with no bounds or after-glide to disturb the sum.
    scroll->inertia = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Unrestricted;
    auto* content = MakeRect(&view->gameObject(), "Content", {}, {400, 1000}, false);
    scroll->content.Reset(content);
    MakeButton(&content->gameObject());

    input().InjectFingerDown(0, {540, 960});
    w.Step();
    input().InjectFingerMove(0, {540, 972});
    w.Step();
    EXPECT_TRUE(scroll->dragging());
    ExpectNear2(content->anchoredPosition(), {0, 12}, 1e-3f);
    EXPECT_EQ(trace.back(), "Button up") << "the pressed button lets go once the drag starts";
    input().InjectFingerUp(0);
    w.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(scroll->dragging());
}

// The finger moves about 7.2 pixels, 6 across and 4 up, and stays on the button, so the press
// survives.
TEST_F(PointerRoutingTest, ASmallWobbleIsStillAClick) {
    MakeButton(canvas);
    input().InjectFingerDown(0, {540, 960});
    w.Step();
    input().InjectFingerMove(0, {546, 964});
    w.Step();
    input().InjectFingerUp(0);
    w.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, EachFingerIsItsOwnPointer) {
    MakeButton(canvas);
    auto* other = MakeRect(canvas, "Other", {0, 500}, {200, 100});
    int otherClicks = 0;
    other->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++otherClicks; });
    input().InjectFingerDown(0, {540, 960});
    input().InjectFingerDown(1, {540, 1460});
    w.Step();
    // Lifting the second finger first shows that its click neither ends nor completes the press
    // held by finger 0.
    input().InjectFingerUp(1);
    w.Step();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(clicks, 0);
    input().InjectFingerUp(0);
    w.Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
