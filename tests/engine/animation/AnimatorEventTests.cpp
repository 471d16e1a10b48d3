/*
 * Checks that the timed events listed per state in an Animator's scene data reach a receiver on
 * the same object once the state has played that long. Load builds a one-object scene around the
 * given event JSON and speed, then adds the recording component and keeps it in counter; the
 * timing tests step the world in 0.125 s frames and compare what was heard. The first step enters
 * the default state at 0 s, so at speed 1 the state time after n steps is n - 1 frames. The
 * parameterised suite sends malformed event data through the same Load and expects it to throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "tests/support/HeadlessWorld.h"

using Engine::AnimationEvent;
using Engine::Animator;

namespace {

// Writes down each "Strike" it hears with its arguments; every other name is not its own.
class StrikeCounter : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    std::vector<std::string> heard;
    bool OnAnimationEvent(const AnimationEvent& e) override {
        // Returning false leaves the event untaken, which is what lets the "Roar" test see a
        // missing receiver although this component sits on the object.
        if (e.functionName != "Strike") return false;
        // An event without a string argument leaves nothing after the slash, so intParameter 1
        // alone is stored as "1/".
        heard.push_back(std::to_string(e.intParameter) + "/" + e.stringParameter);
        return true;
    }
};

// A beast that idles first and swings on "Hit", back to idle on "Calm", in frames of 0.125 s so
// every event time lands on a whole frame.
class AnimatorEventTest : public ::testing::Test {
protected:
    // The scene names its component by the string "Animator", so the types have to be registered
    // before the first Load.
    void SetUp() override { Engine::RegisterAnimationComponents(w.registry()); }

    // The events text is spliced in unquoted and must itself be a JSON value; std::to_string turns
    // 2.0f into 2.000000, which JSON reads as a number. If the load throws, no receiver is added
    // and counter stays null.
    Animator* Load(const std::string& events, float speed = 1.0f) {
        auto roots = w.Load(R"({"objects": [{"name": "Beast", "components": [{"type": "Animator", "fields": {
            "states": ["Idle", "Swing"], "transitions": {"Hit": "Swing", "Calm": "Idle"},
            "speed": )" + std::to_string(speed) + R"(, "stateEvents": )" + events + "}}]}]}");
        GameObjectAt(roots).AddComponent<StrikeCounter>();
        counter = GameObjectAt(roots).GetComponent<StrikeCounter>();
        return GameObjectAt(roots).GetComponent<Animator>();
    }
    template <class Roots> static Engine::GameObject& GameObjectAt(Roots& roots) { return *roots.at(0); }

    TestSupport::HeadlessWorld w{0.125f};
    StrikeCounter* counter = nullptr;
};

TEST_F(AnimatorEventTest, AnEventIsSentOnTheUpdateThatReachesItsTimeAndOnlyOncePerEntry) {
    Animator* a = Load(R"({"Idle": [{"time": 0.5, "functionName": "Strike", "intParameter": 3,
        "stringParameter": "left"}]})");
    w.Step(); // enters Idle at 0 s
    EXPECT_EQ(a->currentState(), "Idle");
    w.Step(3); // 0.375 s
    EXPECT_TRUE(counter->heard.empty()) << "nothing before the event's time";
    // The fifth step in total: the entry at 0 s plus four frames of 0.125 s make 0.5 s.
    w.Step(); // 0.5 s
    EXPECT_EQ(counter->heard, (std::vector<std::string>{"3/left"}));
    w.Step(20);
    EXPECT_EQ(counter->heard.size(), 1u) << "once per entry, however long the state plays";
}

TEST_F(AnimatorEventTest, ReenteringTheStatePlaysItsEventsAgainAndAnEventAtZeroGoesWithTheEntry) {
    // The later event is listed first on purpose: the one at 0 must still be heard before the one
    // at 0.25.
    Animator* a = Load(R"({"Swing": [{"time": 0.25, "functionName": "Strike", "intParameter": 2},
        {"time": 0, "functionName": "Strike", "intParameter": 1}]})");
    w.Step();
    a->SetTrigger("Hit");
    w.Step(); // enters Swing: the event at 0 is sent on this update
    EXPECT_EQ(counter->heard, (std::vector<std::string>{"1/"}));
    w.Step();
    EXPECT_EQ(counter->heard.size(), 1u);
    w.Step(); // 0.25 s
    EXPECT_EQ(counter->heard, (std::vector<std::string>{"1/", "2/"}));

    a->SetTrigger("Calm");
    // Idle has no events here, so these frames add nothing to the list. Swing's time has to start
    // from 0 again for the next entry to repeat "1/" and "2/".
    w.Step(4);
    a->SetTrigger("Hit");
    w.Step();
    EXPECT_EQ(counter->heard, (std::vector<std::string>{"1/", "2/", "1/"}));
    w.Step(2);
    EXPECT_EQ(counter->heard, (std::vector<std::string>{"1/", "2/", "1/", "2/"}));
}

TEST_F(AnimatorEventTest, LeavingTheStateBeforeAnEventsTimeDropsIt) {
    Animator* a = Load(R"({"Swing": [{"time": 0.5, "functionName": "Strike"}]})");
    w.Step();
    a->SetTrigger("Hit");
    w.Step(3); // Swing at 0.25 s
    a->SetTrigger("Calm");
    // Ten frames are 1.25 s, well past 0.5 s, so an event still pending from Swing would have
    // shown up by now.
    w.Step(10);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_TRUE(counter->heard.empty());
}

TEST_F(AnimatorEventTest, SpeedScalesTheStatesPlayTime) {
    Animator* a = Load(R"({"Idle": [{"time": 0.5, "functionName": "Strike"}]})", 2.0f);
    // At speed 2 each 0.125 s frame moves the state on by 0.25 s, so the event at 0.5 s falls on
    // the third step instead of the fifth.
    w.Step(2); // 0 s, then 0.25 s
    EXPECT_TRUE(counter->heard.empty());
    w.Step(); // 0.5 s
    EXPECT_EQ(counter->heard.size(), 1u);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.5f);
}

TEST_F(AnimatorEventTest, AnEventNobodyTakesIsReportedWhenItsTimeComes) {
    Load(R"({"Idle": [{"time": 0.125, "functionName": "Roar"}]})");
    // Only enters Idle at 0 s; the event is due one frame later, so a report at this point would
    // be too early.
    w.Step();
    EXPECT_FALSE(w.log->Contains("\"Roar\" on \"Beast\" has no receiver"));
    w.Step();
    EXPECT_TRUE(w.log->Contains("\"Roar\" on \"Beast\" has no receiver"));
}

// The name becomes part of the generated test name, so it must be unique and made of letters,
// digits or underscores.
struct BadEvents {
    const char* name;
    const char* events;
};
const BadEvents kBadEvents[] = {
    {"UnknownState", R"({"Sleep": [{"time": 0, "functionName": "Strike"}]})"},
    {"NegativeTime", R"({"Idle": [{"time": -1, "functionName": "Strike"}]})"},
    {"NoFunctionName", R"({"Idle": [{"time": 0.5}]})"},
    {"NoTime", R"({"Idle": [{"functionName": "Strike"}]})"},
    {"NotAList", R"({"Idle": {"time": 0, "functionName": "Strike"}})"},
    {"NotAnObject", R"([{"time": 0, "functionName": "Strike"}])"},
};

class AnimatorEventLoadTest : public AnimatorEventTest, public ::testing::WithParamInterface<BadEvents> {};

TEST_P(AnimatorEventLoadTest, BrokenStateEventsAreLoadErrors) {
    // The throw has to come out of the scene load itself; no step is run, so bad event data cannot
    // wait until its state is entered.
    EXPECT_THROW(Load(GetParam().events), Engine::LoadError);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEventLoadTest, ::testing::ValuesIn(kBadEvents),
                         [](const ::testing::TestParamInfo<BadEvents>& info) { return std::string(info.param.name); });

} // namespace
