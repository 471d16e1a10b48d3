/*
 * Tests two rewarded-ad offers of the interface: a popup that fills the army and a button that
 * adds a minute to the level countdown. Both fixtures build on Rewarded, load a scene written as
 * JSON, look up its components and call their handlers directly, then step frames until the ad has
 * answered. Outcomes are read from the components, from static events and from the captured log.
 * The popup's reward event and the combat state are static, so that fixture clears them before and
 * after a test.
 */
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/CombatInstance.h"
#include "game/foundation/core/GameTime.h"
#include "game/ui/RegisterUIGameComponents.h"
#include "game/ui/UIArmyOfferPopup.h"
#include "game/ui/core/UIManager.h"
#include "game/ui/hud/UIArmyCounter.h"
#include "game/ui/hud/UIGoToBattle.h"
#include "game/ui/hud/UILevelTimer.h"
#include "game/ui/hud/UITimeExtenderAd.h"
#include "tests/game/publisher/RewardedFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace RewardedTest {
namespace {

using HalvaneSpace::HalvaneManager;

// A ref is a path of ids from the root, so "ui/army/counter" is the counter inside the popup. The
// popup starts inactive, so a test that finds it active knows that ShowPopup did it.
const char* PopupScene = R"({ "objects": [
  { "id": "ui", "name": "UI",
    "components": [ { "type": "Canvas", "fields": { "renderMode": 1 } }, { "type": "CanvasGroup" },
                    { "type": "UIManager", "fields": {
                        "panels": [ { "ref": "ui/holder/base", "component": "UIBasePanel" } ],
                        "popups": [ { "ref": "ui/army", "component": "UIArmyOfferPopup" } ],
                        "panelHolder": { "ref": "ui/holder", "component": "VerticalLayoutGroup" } } } ],
    "children": [
      { "id": "holder", "name": "PanelHolder", "components": [ { "type": "RectTransform" }, { "type": "VerticalLayoutGroup" } ],
        "children": [
          { "id": "base", "name": "BasePanel", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
              { "type": "UIBasePanel", "fields": { "disableMainCameraWhileOpen": false,
                                                   "battleUi": { "ref": "ui/holder/base/battle", "component": "UIGoToBattle" } } } ],
            "children": [
              { "id": "battle", "name": "GoToBattle", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
                  { "type": "UIGoToBattle", "fields": { "holder": { "ref": "ui/holder/base/battle/holder" } } } ],
                "children": [ { "id": "holder", "name": "Holder", "components": [ { "type": "RectTransform" } ] } ] } ] } ] },
      { "id": "army", "name": "ArmyOfferPopup", "active": false,
        "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
                        { "type": "UIArmyOfferPopup", "fields": { "armyCounter": { "ref": "ui/army/counter", "component": "UIArmyCounter" } } } ],
        "children": [ { "id": "counter", "name": "ArmyCounter", "components": [ { "type": "RectTransform" }, { "type": "Text" },
                        { "type": "UIArmyCounter", "fields": { "counterText": { "ref": "ui/army/counter", "component": "Text" } } } ] } ] } ] } ] })";

// The base panel with its battle widget and the army offer in the popup queue; no level selection is
// listed, so asking for it leaves its error line.
class ArmyOffer : public Rewarded {
protected:
    // Combat state and the fill event are cleared before the scene loads, so nothing of an earlier
    // test reaches the new components. The two handlers only record: `finished` keeps the results
    // in order, `filled` counts the reward event.
    void SetUp() override {
        Rewarded::SetUp();
        CombatInstance::ResetForTests();
        UIArmyOfferPopup::onSkipToFullArmyRewarded.Clear();
        h.Load(PopupScene);
        The::UIManager = h.world.FindObjectOfType<UIManager>();
        h.Step();
        popup = The::UIManager->GetPopup<UIArmyOfferPopup>();
        AdsController::OnRewardedFinished.Add([this](std::string id, bool ok) { finished.emplace_back(id, ok); });
        UIArmyOfferPopup::onSkipToFullArmyRewarded.Add([this] { ++filled; });
    }
    void TearDown() override {
        // The handler added in SetUp captures this fixture while the event is static; left in
        // place, it could be called on a destroyed object by a later test.
        UIArmyOfferPopup::onSkipToFullArmyRewarded.Clear();
        CombatInstance::ResetForTests();
        Rewarded::TearDown();
    }
    // One skeleton in an army with room for four leaves the offer something to fill. An ASSERT in
    // a helper ends just the helper, so the calling test goes on after a failure here.
    void Open() {
        CombatInstance::UpdateUnitCapacity("skeleton", 4);
        CombatInstance::AddToArmy("skeleton", 1);
        The::UIManager->ShowPopup<UIArmyOfferPopup>(true, false, false, false, false);
        h.StepSeconds(0.5f);
        ASSERT_TRUE(popup->gameObject().activeSelf());
    }
    bool LevelSelectionAskedFor() const {
        // Searches the whole log of the test by part of the message, so it tells that the request
        // was made, not when or how often.
        for (const auto& e : h.log->entries)
            if (e.message.find("no popup of type UILevelSelectPopup is registered") != std::string::npos) return true;
        return false;
    }
    bool BattleWidgetShown() const {
        return h.world.FindObjectOfType<UIGoToBattle>(true)->holder->gameObject().activeSelf();
    }

    UIArmyOfferPopup* popup = nullptr;
    std::vector<std::pair<std::string, bool>> finished;
    int filled = 0;
};

TEST_F(ArmyOffer, ShowingTheOfferCountsTheArmyAndHidesTheBattleWidget) {
    Open();
    EXPECT_EQ(popup->armyCounter->GetComponent<Engine::Text>()->text(), "<color=red>1</color>/4");
    EXPECT_FALSE(BattleWidgetShown());
    popup->Hide(false);
    EXPECT_TRUE(BattleWidgetShown()) << "shown again as the popup hides";
}

TEST_F(ArmyOffer, AFailedAdKeepsThePopupOpenAndFillsNothing) {
    Start(0.0);
    Open();
    popup->OnSkip();
    EXPECT_TRUE(popup->waitingForResponse());
    WaitForResult();
    // Half a second would let a closing animation run, so a popup still active afterwards was not
    // merely on its way out.
    h.StepSeconds(0.5f);
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{"rew_skip_to_full_army", false}}));
    EXPECT_EQ(filled, 0);
    EXPECT_FALSE(popup->waitingForResponse());
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_FALSE(LevelSelectionAskedFor());
}

TEST_F(ArmyOffer, ASuccessfulAdFillsTheArmyOnceClosesAtOnceAndOpensTheLevelSelection) {
    Start();
    Open();
    popup->OnSkip();
    // This tap comes while the first still waits for its answer and must not start another ad;
    // hence one start, one result and one fill below.
    popup->OnSkip();
    // Stops at the frame in which the result arrives. No time is left for an animation, so finding
    // the popup inactive shows that it closed at once.
    StepUntil([this] { return !finished.empty(); });
    EXPECT_EQ(Started(UIArmyOfferPopup::ID), 1u);
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{"rew_skip_to_full_army", true}}));
    EXPECT_EQ(filled, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "hidden without animation";
    EXPECT_TRUE(LevelSelectionAskedFor());
    EXPECT_TRUE(BattleWidgetShown());
}

TEST_F(ArmyOffer, APopupGoneBeforeItsResultTakesItAsNothing) {
    Start();
    Open();
    popup->OnSkip();
    // The popup goes while its ad is still pending, and `popup` must not be used after this line.
    h.world.Destroy(&popup->gameObject());
    h.Step();
    WaitForResult();
    h.Step();
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(filled, 0);
}

// The extender sits on the parent of the button, so it can follow the countdown while the button
// is inactive. Button and no-ad text both start inactive; finding one active shows that the
// extender switched it on.
const char* ExtenderScene = R"({ "objects": [
  { "id": "ui", "name": "UI", "components": [ { "type": "Canvas", "fields": { "renderMode": 1 } } ],
    "children": [
      { "id": "timer", "name": "LevelTimer", "components": [ { "type": "RectTransform" }, { "type": "UILevelTimer" } ] },
      { "id": "extender", "name": "TimeExtender",
        "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [240, 160] } },
                        { "type": "UITimeExtenderAd", "fields": { "adTimeButton": { "ref": "ui/extender/button" },
                            "toAdd": { "ref": "ui/extender/button/toAdd", "component": "Text" },
                            "noAd": { "ref": "ui/extender/noAd", "component": "Text" } } } ],
        "children": [
          { "id": "button", "name": "AdTimeButton", "active": false,
            "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ],
            "children": [ { "id": "toAdd", "name": "ToAdd", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
          { "id": "noAd", "name": "NoAd", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] } ] })";

// A two-minute level countdown on the level clock, handed to the time extender.
class TimeExtender : public Rewarded {
protected:
    void SetUp() override {
        Rewarded::SetUp();
        h.Load(ExtenderScene);
        timer = h.world.FindObjectOfType<UILevelTimer>();
        extender = h.world.FindObjectOfType<UITimeExtenderAd>();
        timer->Init(120.0f, 0, 0, nullptr);
        extender->Setup(timer);
        h.Step();
    }
    // One frame with `left` seconds on the countdown.
    void At(float left) {
        // Sets the level clock instead of waiting for it: At(90.5f) means 29.5 s passed of the 120
        // given to Init. A test can so land exactly on a threshold, whatever the length of a
        // frame.
        GameTime::timePassed = 120.0f - left;
        h.Step();
    }
    bool ButtonActive() const { return extender->adTimeButton->activeSelf(); }

    UILevelTimer* timer = nullptr;
    UITimeExtenderAd* extender = nullptr;
};

TEST_F(TimeExtender, TheButtonSlidesInAtNinetyPulsesAtThirtyAndSlidesOutAtThree) {
    Start();
    // Thresholds are tried half a second early and then exactly, which shows that they are
    // inclusive: hidden at 90.5 and shown at 90, still at 30.5 and pulsing at 30, staying at 3.5
    // and leaving at 3.
    At(90.5f);
    EXPECT_FALSE(extender->displayed());
    At(90.0f);
    EXPECT_TRUE(extender->displayed());
    EXPECT_TRUE(ButtonActive());
    At(30.5f);
    EXPECT_FALSE(extender->pulsing());
    At(30.0f);
    EXPECT_TRUE(extender->pulsing());
    At(3.5f);
    EXPECT_FALSE(extender->hiding());
    At(3.0f);
    EXPECT_TRUE(extender->hiding());
    EXPECT_FALSE(extender->adTimeButton->GetComponent<Engine::Button>()->interactable);
    h.StepSeconds(0.3f);
    EXPECT_FALSE(ButtonActive());
}

TEST_F(TimeExtender, WithoutAdsTheButtonRetriesTenSecondsOfCountdownLaterAndATapShowsTheNoAdText) {
    // The preference is stored before Start so that the start-up finds it; the ASSERT confirms
    // that it took effect, since the rest means nothing with ads on.
    Engine::PlayerPrefs::SetInt("halvane_noads", 1);
    Start();
    ASSERT_TRUE(HalvaneManager::noAds);
    At(90.0f);
    EXPECT_FALSE(extender->displayed());
    // showTimer holds the countdown value of the next attempt. The attempt at 90 fails and moves
    // it to 80; 80.5 is too early and changes nothing; 80 fails again and moves it to 70.
    EXPECT_EQ(extender->showTimer(), 80.0f);
    At(80.5f);
    EXPECT_EQ(extender->showTimer(), 80.0f);
    At(80.0f);
    EXPECT_EQ(extender->showTimer(), 70.0f);

    extender->OnWatchAd();
    EXPECT_EQ(Started(UITimeExtenderAd::AD_ID), 0u);
    Engine::Text& noAd = *extender->noAd;
    EXPECT_TRUE(noAd.gameObject().activeSelf());
    // At 0.5 s the text is partway up and still opaque; 0.6 s later, at 1.1 s, it has gone.
    h.StepSeconds(0.5f);
    const float y = noAd.GetComponent<Engine::RectTransform>()->anchoredPosition().y;
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, UITimeExtenderAd::NoAdRise);
    EXPECT_EQ(noAd.alpha(), 1.0f) << "it fades only from 0.75 s";
    h.StepSeconds(0.6f);
    EXPECT_FALSE(noAd.gameObject().activeSelf());
}

TEST_F(TimeExtender, AWatchedAdExtendsTheCountdownOnceByAMinuteAndHidesTheButton) {
    Start();
    At(60.0f);
    ASSERT_TRUE(extender->displayed());
    std::vector<bool> finished;
    AdsController::OnRewardedFinished.Add([&](std::string, bool ok) { finished.push_back(ok); });
    extender->OnWatchAd();
    StepUntil([&] { return !finished.empty(); });
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_TRUE(extender->watched());
    EXPECT_TRUE(extender->hiding());
    h.Step();
    // The exact comparison relies on the level clock standing still while frames pass, so waiting
    // for the ad costs no countdown time.
    EXPECT_EQ(timer->Remaining(), 120.0f) << "60 left plus one minute";
    h.StepSeconds(0.3f);
    EXPECT_FALSE(ButtonActive());
    At(30.0f);
    EXPECT_FALSE(extender->pulsing()) << "watched: nothing more";
}

TEST_F(TimeExtender, AFailedAdChangesNothing) {
    Start(0.0);
    At(60.0f);
    extender->OnWatchAd();
    WaitForResult();
    At(59.0f);
    // 61 s of 120 have passed, which leaves 59; with a minute added this would read 119.
    EXPECT_EQ(timer->Remaining(), 59.0f);
    EXPECT_FALSE(extender->watched());
    EXPECT_TRUE(ButtonActive());
}

struct DurationCase {
    const char* name;
    int seconds;
    const char* text;
};

class TimeExtenderText : public TimeExtender, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(TimeExtenderText, TheExtraTimeReadsInWholeMinutesOrMinutesAndSeconds) {
    // Setup writes the text, and the fixture has already called it with the earlier setting, so it
    // is called again after the change.
    HalvaneManager::remoteConfig.rewarded_add_time_seconds = GetParam().seconds;
    extender->Setup(timer);
    EXPECT_EQ(extender->toAdd->text(), GetParam().text);
}

// Whole minutes drop the seconds. Otherwise the seconds take two digits: 125 is 2 x 60 + 5 and
// reads +2:05, which would catch a lost leading zero.
const DurationCase DurationCases[] = {
    {"OneMinute", 60, "+1 MIN"},
    {"MinuteAndAHalf", 90, "+1:30"},
    {"TwoMinutesFive", 125, "+2:05"},
};
// Test names may hold letters, digits and underscores, so a case has a name apart from its text.
INSTANTIATE_TEST_SUITE_P(Durations, TimeExtenderText, ::testing::ValuesIn(DurationCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace RewardedTest
