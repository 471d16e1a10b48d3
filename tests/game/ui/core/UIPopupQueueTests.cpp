/*
 * Checks the order in which popups open and close, how they drive the game's time scale, and when
 * the rating popup may appear. A request either opens at once or waits in a queue that advances
 * when no popup is left open; on-top requests skip the wait. The test popups write their shows and
 * hides to a shared trace, so most order checks compare that trace, while pauses are read from the
 * time scale. Animated hides need four stepped frames and immediate ones none, which decides where
 * a test has to step before it looks.
 */
#include "tests/game/ui/core/UITestScene.h"

#include "game/ui/UIRateUsPopup.h"

namespace UITests {
namespace {

using Trace = std::vector<std::string>;

class PopupQueueTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Build();
        // Cleared after Build so that the trace a test expects starts with its own first request.
        trace.clear();
    }
    // Waits out an animated hide (0.25 s of unscaled time) but its last frame.
    void AlmostHidden() { w.Step(3); }
};

TEST_F(PopupQueueTest, RequestsShowInQueueOrderWithPrependAndOnTopAndTheTimeScaleFollowsEachShow) {
    // From the second flag on, the arguments are prepend, on top, hide others and pause. A opens
    // with pause, so the time scale drops to 0.
    manager->ShowPopup<PopupA>(true, false, false, false, true);
    EXPECT_EQ(trace, (Trace{"a show"}));
    EXPECT_EQ(TimeScale(), 0.0f);
    manager->ShowPopup<PopupB>(true, false, false, false, false);
    // B waits as [B], and C with prepend goes in front of it: [C, B]. Prepend reorders the waiting
    // entries and does not affect A, which is open.
    manager->ShowPopup<PopupC>(true, true, false, false, false);
    EXPECT_EQ(trace, (Trace{"a show"})) << "B and C wait behind A";
    manager->ShowPopup<PopupD>(true, false, true, false, false);
    EXPECT_EQ(trace, (Trace{"a show", "d show"})) << "D opens over A at once";
    // D was opened without pause, and each show sets the time scale from its own flag, so the game
    // runs again although the pausing A is still open underneath.
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(manager->ActivePopupCount(), 2);
    // Being on top also means being drawn later, so D needs the higher sibling index.
    EXPECT_GT(PopupOf<PopupD>()->transform().GetSiblingIndex(),
              PopupOf<PopupA>()->transform().GetSiblingIndex());

    PopupOf<PopupD>()->Hide(true);
    w.Step(4);
    // The queue does not move on when D closes, because A still counts as open. C has to wait for
    // the last open popup to go.
    EXPECT_EQ(trace, (Trace{"a show", "d show", "d hide"})) << "A stays open and nothing else opens";

    PopupOf<PopupA>()->Hide(true);
    w.Step(4);
    EXPECT_EQ(trace, (Trace{"a show", "d show", "d hide", "a hide", "c show"}));
    EXPECT_EQ(TimeScale(), 1.0f);

    PopupOf<PopupC>()->Hide(true);
    w.Step(4);
    EXPECT_EQ(trace, (Trace{"a show", "d show", "d hide", "a hide", "c show", "c hide", "b show"}));
    EXPECT_EQ(manager->ActivePopupCount(), 1);
}

TEST_F(PopupQueueTest,
       AnAnimatedHideEndsAfterAQuarterSecondOfUnscaledTimeAtTimeScaleZeroAndTheNextOpensInThatFrame) {
    manager->ShowPopup<PopupA>(true, false, false, false, true);
    manager->ShowPopup<PopupB>(true, false, false, false, false);
    // A's own show has to end first, so that the frames counted below belong to the hide alone.
    w.Step(4);
    PopupOf<PopupA>()->Hide(true);
    AlmostHidden();
    EXPECT_TRUE(Shown(PopupOf<PopupA>()));
    EXPECT_FALSE(Shown(PopupOf<PopupB>()));
    EXPECT_EQ(TimeScale(), 0.0f);
    // The fourth frame ends the hide. A closes, B opens and the time scale returns to 1 within
    // this one step, so there is no frame without a popup. The hide got this far at time scale 0,
    // which needs unscaled time.
    w.Step();
    EXPECT_FALSE(Shown(PopupOf<PopupA>()));
    EXPECT_TRUE(Shown(PopupOf<PopupB>()));
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(PopupQueueTest, APopupPopsInOverItsBackgroundAndTakesInputOnlyWhenItsShowEnds) {
    auto* popup = PopupOf<PopupA>();
    manager->ShowPopup<PopupA>(true, false, false, false, false);
    // The start values are applied inside ShowPopup, before a frame is stepped, so the popup is
    // never seen at full size first.
    EXPECT_EQ(popup->bgCanvasGroup->alpha(), 0.0f);
    EXPECT_EQ(popup->popupRect->transform().localScale().x, 0.0f);
    AlmostHidden();
    EXPECT_FALSE(popup->GetComponent<Engine::CanvasGroup>()->interactable);
    w.Step();
    EXPECT_TRUE(popup->GetComponent<Engine::CanvasGroup>()->interactable);
    // The background returns to 0.8 and not to 1, so the show has to remember the authored alpha
    // rather than fade to full.
    EXPECT_FLOAT_EQ(popup->bgCanvasGroup->alpha(), 0.8f) << "back to the authored alpha";
    EXPECT_FLOAT_EQ(popup->popupRect->transform().localScale().x, 1.0f);

    popup->Hide(true);
    EXPECT_FALSE(popup->GetComponent<Engine::CanvasGroup>()->interactable)
        << "input goes at the hide's start";
    w.Step(4);
    EXPECT_EQ(popup->bgCanvasGroup->alpha(), 0.0f);
    EXPECT_EQ(popup->popupRect->transform().localScale().x, 0.0f);
}

TEST_F(PopupQueueTest, AnOpenPopupRequestedAgainOnlyTakesTheNewFlagsAndItsHideUsesTheNewPause) {
    manager->ShowPopup<PopupA>(true, false, false, false, true);
    // The repeated request neither shows A again nor touches the time scale; it replaces the
    // stored flags, turning pause from true to false.
    manager->ShowPopup<PopupA>(false, false, false, false, false);
    EXPECT_EQ(PopupOf<PopupA>()->shows, 1);
    EXPECT_EQ(TimeScale(), 0.0f);
    PopupOf<PopupA>()->Hide(false);
    // A hide resets the time scale only if the current flags say pause. The first request set it
    // to 0, the new flags say no pause, and so it stays at 0 after the popup is gone.
    EXPECT_EQ(TimeScale(), 0.0f) << "the hide follows the new flags: no pause to undo";
    EXPECT_EQ(manager->ActivePopupCount(), 0);
}

TEST_F(PopupQueueTest, AQueuedPopupRequestedAgainKeepsItsPlaceWithTheNewFlags) {
    manager->ShowPopup<PopupA>(true, false, false, false, false);
    manager->ShowPopup<PopupB>(true, false, false, false, false);
    manager->ShowPopup<PopupC>(true, false, false, false, false);
    // The queue is [B, C] and C is already in it. The new prepend flag would give [C, B] for a
    // fresh entry, but here C keeps its place and only its flags change, including the pause
    // checked at the end.
    manager->ShowPopup<PopupC>(false, true, false, false, true);
    PopupOf<PopupA>()->Hide(false);
    EXPECT_EQ(trace, (Trace{"a show", "a hide", "b show"})) << "prepend only counts when an entry is queued";
    PopupOf<PopupB>()->Hide(false);
    EXPECT_EQ(trace.back(), "c show");
    EXPECT_EQ(TimeScale(), 0.0f) << "C shows with its new pause";
}

TEST_F(PopupQueueTest, HideOthersDeactivatesEveryShownPopupWithoutTheirHidesAndDropsTheQueue) {
    manager->ShowPopup<PopupA>(true, false, false, false, true);
    manager->ShowPopup<PopupD>(true, false, true, false, true);
    manager->ShowPopup<PopupB>(true, false, false, false, false);
    // Clears the record of time scale changes, so that the list compared below holds nothing but
    // what the next request causes.
    scenes->timeScales.clear();

    manager->ShowPopup<PopupC>(true, false, false, true, false);
    EXPECT_FALSE(Shown(PopupOf<PopupA>()));
    EXPECT_FALSE(Shown(PopupOf<PopupD>()));
    // The two popups are deactivated without their hide callbacks, so code that relies on such a
    // callback does not run on this path. Their pauses are not undone one by one either; C's show
    // alone sets the scale to 1.
    EXPECT_EQ(PopupOf<PopupA>()->onHides + PopupOf<PopupD>()->onHides, 0);
    EXPECT_EQ(scenes->timeScales, (std::vector<float>{1.0f})) << "only C's own show sets the time scale";
    EXPECT_EQ(manager->ActivePopupCount(), 1);

    // Closing C leaves no popup open, the point at which a waiting B would appear. It stays
    // hidden, so the request with hide others emptied the queue as well.
    PopupOf<PopupC>()->Hide(false);
    EXPECT_FALSE(Shown(PopupOf<PopupB>())) << "the queue was dropped";
    EXPECT_FALSE(manager->AnyActivePopup());
}

TEST_F(PopupQueueTest, HideAllPopupsHidesTheLastShownFirstWithoutAnimationAndDropsTheQueue) {
    manager->ShowPopup<PopupA>(true, false, false, false, true);
    manager->ShowPopup<PopupD>(true, false, true, false, false);
    manager->ShowPopup<PopupB>(true, false, false, false, false);
    manager->HideAllPopups();
    // Unlike hide others, this path runs each popup's hide, newest first: D, then A. B does not
    // open between or after them, and A's pause is undone, leaving the scale at 1.
    EXPECT_EQ(trace, (Trace{"a show", "d show", "d hide", "a hide"}));
    EXPECT_EQ(manager->ActivePopupCount(), 0);
    EXPECT_EQ(TimeScale(), 1.0f);
    // Gives a queued popup a few frames in which it could still open late.
    w.Step(4);
    EXPECT_FALSE(Shown(PopupOf<PopupB>()));
}

TEST_F(PopupQueueTest, AHideReportForAPopupNotShownChangesNothing) {
    manager->ShowPopup<PopupA>(true, false, false, false, true);
    manager->ShowPopup<PopupB>(true, false, false, false, false);
    // B is queued but not open. Treating this report as a real hide could undo A's pause or
    // advance the queue while A is still on screen.
    manager->OnPopupHidden(PopupOf<PopupB>());
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(manager->ActivePopupCount(), 1);
    EXPECT_EQ(trace, (Trace{"a show"}));
}

// The time scale is set before the popup's own Show, so what the popup does there stands.
TEST_F(PopupQueueTest, APopupThatPausesInItsShowStaysPausedWhenOpenedWithoutPause) {
    manager->ShowPopup<SelfPausingPopup>(true, false, false, false, false);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(manager->ActivePopupCount(), 1);
}

TEST_F(PopupQueueTest, APausingPopupThatHidesItselfInItsShowLeavesTheGameRunningAndNoEntry) {
    manager->ShowPopup<SelfHidingPopup>(true, false, false, false, true);
    // The show sets the scale to 0, then the popup's own Show hides it and the pause is undone.
    // For this to work the popup must already count as open when its Show runs; otherwise its hide
    // would be ignored like the report for a popup not shown.
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(manager->ActivePopupCount(), 0);
    EXPECT_FALSE(Shown(PopupOf<SelfHidingPopup>()));
}

TEST_F(PopupQueueTest, AnUnregisteredPopupIsLoggedAndQueuesNothing) {
    manager->ShowPopup<PopupA>(true, false, false, false, true);
    // On top and hide others are both set to show that an unknown popup is rejected before either
    // flag takes effect: A stays open and the game stays paused.
    manager->ShowPopup<NeverRegisteredPopup>(true, false, true, true, false);
    EXPECT_TRUE(Logged(Engine::LogLevel::Error, "NeverRegisteredPopup"));
    EXPECT_TRUE(Shown(PopupOf<PopupA>())) << "its hideOthers closed nothing";
    EXPECT_EQ(TimeScale(), 0.0f);
    // Closing A would bring up any entry the failed request had left in the queue. The trace ends
    // with A's hide, so there was none.
    PopupOf<PopupA>()->Hide(false);
    EXPECT_EQ(trace, (Trace{"a show", "a hide"}));
    EXPECT_FALSE(manager->AnyActivePopup());
}

TEST_F(PopupQueueTest, TheRatePopupOpensPausedAfterAListedObjective) {
    HalvaneSpace::HalvaneManager::remoteConfig.rate_us_show_after_objectives = "gather_wood_1";
    // An objective missing from the list returns false and opens nothing; the listed one returns
    // true and opens the popup within the call.
    EXPECT_FALSE(UIManager::TryRateAfterObjective("gather_stone_1"));
    EXPECT_FALSE(Shown(PopupOf<UIRateUsPopup>()));
    EXPECT_TRUE(UIManager::TryRateAfterObjective("gather_wood_1"));
    EXPECT_TRUE(Shown(PopupOf<UIRateUsPopup>()));
    EXPECT_EQ(TimeScale(), 0.0f);
}

struct RateCase {
    const char* name;
    const char* list;
    const char* objective;
    bool appRated;
    bool expected;
};

// Works without a scene, as the check reads only the save and the remote config. Both are static,
// so they are reset before each case and again afterwards, to keep these values out of other
// tests.
class RateCheckTest : public ::testing::TestWithParam<RateCase> {
protected:
    void SetUp() override {
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
    }
    void TearDown() override {
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
    }
};

// "a, b" splits into "a" and " b", so asking for "b" fails while " b" with its blank matches.
// Entries are compared whole: "gather_wood_1" does not match "gather_wood_10". An app already
// rated gives false even for a listed objective.
const RateCase kRateCases[] = {
    {"FirstOfTwoMatches", "a, b", "a", false, true},
    {"BlankStaysPartOfTheSecond", "a, b", "b", false, false},
    {"SecondWithItsBlankMatches", "a, b", " b", false, true},
    {"LastWithoutBlankMatches", "a,b", "b", false, true},
    {"PartOfAnIdDoesNot", "gather_wood_10", "gather_wood_1", false, false},
    {"EmptyListMatchesNothing", "", "a", false, false},
    {"RatedAppNeverShows", "a, b", "a", true, false},
};

TEST_P(RateCheckTest, TheListIsSplitAtEveryCommaWithNothingTrimmed) {
    const RateCase& c = GetParam();
    HalvaneSpace::HalvaneManager::remoteConfig.rate_us_show_after_objectives = c.list;
    SaveController::General().appRated = c.appRated;
    EXPECT_EQ(UIManager::CanShowRate(c.objective), c.expected);
}

INSTANTIATE_TEST_SUITE_P(RateLists, RateCheckTest, ::testing::ValuesIn(kRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace UITests
