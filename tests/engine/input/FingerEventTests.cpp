/*
 * Drives the input system with injected finger and key events and checks what handlers and queries
 * report, frame by frame. Events are injected first and show up at the next Step, where the rig's
 * handlers turn them into trace lines that the tests compare. The rig is built anew for each
 * fixture test, so frame numbers start from the beginning and no finger is left down.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/input/InputTestFixture.h"

using Engine::Finger;
using Engine::Vector2;

namespace {

// The down frame also reports an update. On frame 3 the finger rests, so its last position catches
// up with the current one. On frame 4 the move and the lift arrive together and give a single "up"
// line that carries the final position; there is no separate update.
TEST_F(InputTest, ADragReportsDownThenOneUpdatePerFrameWithPreviousAndCurrentPositions) {
    input.InjectFingerDown(0, {540, 960});
    w.Step(); // frame 1
    input.InjectFingerMove(0, {540, 1024});
    w.Step(); // frame 2
    w.Step(); // frame 3: held still
    input.InjectFingerMove(0, {600, 1100});
    input.InjectFingerUp(0);
    w.Step(); // frame 4: last move, then the lift

    EXPECT_EQ(trace, (std::vector<std::string>{
                         "1 down 0 (540, 960) last (540, 960) start (540, 960) count 1",
                         "1 update 0 (540, 960) last (540, 960) start (540, 960) count 1",
                         "2 update 0 (540, 1024) last (540, 960) start (540, 960) count 1",
                         "3 update 0 (540, 1024) last (540, 1024) start (540, 960) count 1",
                         "4 up 0 (600, 1100) last (540, 1024) start (540, 960) count 1",
                     }));
    EXPECT_TRUE(input.fingers().empty());
    trace.clear();
    w.Step();
    EXPECT_TRUE(trace.empty()) << "no events once the finger is up";
}

TEST_F(InputTest, ASecondFingerIsListedWhenItGoesDownAndBothGetUpdates) {
    input.InjectFingerDown(0, {100, 100});
    w.Step();
    input.InjectFingerDown(1, {900, 100});
    w.Step();
    auto fingers = input.fingers();
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_EQ(fingers[0]->index, 0);
    EXPECT_EQ(fingers[1]->index, 1);
    EXPECT_EQ(Of("down").back(), "2 down 1 (900, 100) last (900, 100) start (900, 100) count 2");
    EXPECT_EQ(Of("update").size(), 3u); // one on frame 1, two on frame 2
    input.InjectFingerUp(0);
    w.Step();
    ASSERT_EQ(input.fingers().size(), 1u);
    // The list closes up when a finger lifts, so a place in the list is not a finger index: finger
    // 1 is now at place 0.
    EXPECT_EQ(input.fingers()[0]->index, 1);
    EXPECT_EQ(input.FindFinger(0), nullptr);
}

struct TapCase {
    const char* name;
    int framesHeld; // frames of 0.1 s between down and up
    // Reported before the held frames, whereas endedAt is reported just ahead of the lift.
    Vector2 movedTo;
    Vector2 endedAt;
    bool isTap;
};

class TapTest : public InputTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, ATapIsAShortPressThatStaysNearItsStart) {
    const TapCase& c = GetParam();
    input.InjectFingerDown(0, {500, 500});
    w.Step();
    input.InjectFingerMove(0, c.movedTo);
    // The down is seen on frame 1 and the up on frame framesHeld + 2, so 0, 1 and 3 held frames
    // mean presses of 0.1, 0.2 and 0.4 s.
    for (int i = 0; i < c.framesHeld; ++i) w.Step();
    input.InjectFingerMove(0, c.endedAt);
    input.InjectFingerUp(0);
    w.Step();
    auto taps = Of("tap");
    auto ups = Of("up");
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(taps.size(), c.isTap ? 1u : 0u);
    if (c.isTap) {
        // The tap comes first, with the finger still active and listed.
        auto tapAt = std::find(trace.begin(), trace.end(), taps[0]);
        auto upAt = std::find(trace.begin(), trace.end(), ups[0]);
        EXPECT_LT(tapAt, upAt);
        // The rig writes this word only for a finger whose isActive is false.
        EXPECT_EQ(taps[0].find("inactive"), std::string::npos);
        EXPECT_NE(taps[0].find("count 1"), std::string::npos);
    }
}

// The cases bracket both limits: 0.2 s passes and 0.4 s fails, 20 pixels from the start passes and
// 30 fails. The last case ends exactly where it began but strayed 40 pixels on the way, so the
// farthest move counts and not just the final position, even when all the moves arrive in one
// frame.
INSTANTIATE_TEST_SUITE_P(Cases, TapTest,
                         ::testing::Values(TapCase{"QuickAndStill", 0, {500, 500}, {500, 500}, true},
                                           TapCase{"WithinTimeAndDistance", 1, {510, 500}, {500, 520}, true},
                                           TapCase{"HeldTooLong", 3, {500, 500}, {500, 500}, false},
                                           TapCase{"MovedTooFar", 0, {500, 500}, {500, 530}, false},
                                           TapCase{"StrayedAndCameBack", 0, {540, 500}, {500, 500}, false}),
                         [](const ::testing::TestParamInfo<TapCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(InputTest, TheFingerIsStillActiveDuringItsUpHandlerAndInactiveAfter) {
    const Finger* seen = nullptr;
    bool activeInHandler = false;
    input.fingerUp.Add([&](const Finger& f) {
        activeInHandler = f.isActive;
        // Only the address is kept for the null check; it is not read through after the step, when
        // the finger has left the list.
        seen = &f;
    });
    input.InjectFingerDown(3, {10, 10});
    w.Step();
    input.InjectFingerUp(3);
    w.Step();
    EXPECT_TRUE(activeInHandler);
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(input.fingers().empty());
}

TEST_F(InputTest, TheOverGuiTestDecidesWhereTheFingerWentDownAndKeepsItForThePress) {
    // Finger 0 starts inside the strip below y 200 and finger 1 outside it. Finger 0 then moves
    // out to y 1500, yet its flag must stay as it was at the down.
    input.SetOverGuiTest([](Vector2 p) { return p.y < 200; });
    input.InjectFingerDown(0, {540, 100});
    input.InjectFingerDown(1, {540, 1500});
    w.Step();
    input.InjectFingerMove(0, {540, 1500});
    w.Step();
    EXPECT_TRUE(input.FindFinger(0)->startedOverGui);
    EXPECT_FALSE(input.FindFinger(1)->startedOverGui);
}

TEST_F(InputTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    input.fingerDown.Add([](const Finger&) { throw std::runtime_error("handler broke"); });
    input.InjectFingerDown(0, {1, 2});
    w.Step();
    EXPECT_EQ(Of("down").size(), 1u);
    // The update belongs to the same frame as the throw, so the exception did not cut short the
    // rest of that frame's input.
    EXPECT_EQ(Of("update").size(), 1u);
    EXPECT_TRUE(w.log->Contains("handler broke"));
}

TEST_F(InputTest, ImpossibleInjectedEventsAreLoggedAndDropped) {
    input.InjectFingerMove(0, {1, 1});
    input.InjectFingerUp(0);
    input.InjectFingerDown(Engine::InputSystem::MaxFingers, {1, 1});
    input.InjectFingerDown(-1, {1, 1});
    input.InjectFingerDown(0, {5, 5});
    input.InjectFingerDown(0, {7, 7});
    w.Step();
    EXPECT_EQ(Of("down"), (std::vector<std::string>{"1 down 0 (5, 5) last (5, 5) start (5, 5) count 1"}));
    // One warning for each refused event: a move and an up with no finger down, an index one past
    // the last, a negative index, and a second down for a finger already down. The first down at
    // (5, 5) stands.
    EXPECT_EQ(w.log->Count(Engine::LogType::Warning), 5u);
}

TEST_F(InputTest, AKeyPressIsDownForOneFrameAndAHeldKeyUntilItsUp) {
    using Engine::KeyCode;
    // A press needs no matching up: it reads as down and held on the next frame and is gone on the
    // one after.
    input.InjectKeyPress(KeyCode::Escape);
    input.InjectKeyDown(KeyCode::W);
    w.Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Return));
    w.Step();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    // GetKeyDown is true only on the frame the key went down, while GetKey stays true until the up
    // is handled.
    EXPECT_FALSE(input.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(input.GetKey(KeyCode::W));
    input.InjectKeyUp(KeyCode::W);
    w.Step();
    EXPECT_FALSE(input.GetKey(KeyCode::W));
}

TEST(Screen, DefaultsToAPortraitPhoneAndRefusesEmptySizes) {
    // The world is created first because its log has to catch the refusal.
    TestSupport::HeadlessWorld w;
    Engine::Screen::ResetForTests();
    EXPECT_EQ(Engine::Screen::width(), 1080);
    EXPECT_EQ(Engine::Screen::height(), 1920);
    Engine::Screen::SetResolution(1920, 1080);
    // The refusal covers the whole call: the height stays 1080 and does not become 500.
    Engine::Screen::SetResolution(0, 500);
    EXPECT_EQ(Engine::Screen::width(), 1920);
    EXPECT_EQ(Engine::Screen::height(), 1080);
    EXPECT_TRUE(w.log->Contains("refused"));
    Engine::Screen::ResetForTests();
}

} // namespace
