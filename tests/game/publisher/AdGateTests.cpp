/*
 * Tests when an interstitial request is let through, refused or cancelled on its way to the
 * screen. Most tests enter a scene, start the services, ask for an ad and then step frames,
 * reading the countdown state, the disclaimer and the recorded int_start events. A request that
 * passes the gate normally starts a five-second countdown, and the ad is shown only if that
 * countdown survives to its end. The later tests cover the gather counter, rewarded ads under the
 * no-ads setting, the banner level and the resource packs that are set up at game start.
 */
#include "engine/platform/AdMediation.h"
#include "engine/time/Tweens.h"
#include "game/publisher/Publisher.h"
#include "tests/game/publisher/AdGateFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace AdGateTest {
namespace {

using Engine::Time;
using HalvaneSpace::HalvaneManager;
using PublisherTest::SentNamed;

// At 50 Hz the five seconds of a countdown in 0.02f steps add up on the 251st frame.
constexpr int CountdownFrames = 251;

TEST_F(AdGate, TheCountdownReadsAdInFiveThreeOneAndShowsTheInterstitialWhenItEnds) {
    Enter("__BaseScene");
    Start();
    AdsController::TryToShowInterstitial("int_building_built");
    // Stops here if the gate refused, as the frame counts below mean nothing without a countdown.
    ASSERT_TRUE(AdsController::CountdownRunning());
    EXPECT_EQ(Started("int_building_built"), 0u) << "the countdown comes first";

    h.Step();
    EXPECT_EQ(Timer(), "AD IN 5");
    EXPECT_TRUE(Body().activeSelf()) << "the body pops in with the first update";
    EXPECT_TRUE(Disclaimer()->adObj->activeSelf());
    EXPECT_FALSE(Disclaimer()->rewardObj->activeSelf());
    EXPECT_FALSE(Disclaimer()->rewardIcon->activeSelf()) << "the interstitial reward is off by default";
    // Together with the first step this makes 125 frames, or 2.5 s. The 2.5 s left read as 3, so
    // the text rounds up, and half the time gone gives a fill of 0.5.
    h.Step(124);  // 2.5 s
    EXPECT_EQ(Timer(), "AD IN 3");
    EXPECT_NEAR(Disclaimer()->slicedFill->fillAmount(), 0.5f, 1e-4f) << "the fill grows as the progress falls";
    // Now 230 frames or 4.6 s have passed, and the 0.4 s left still read as 1.
    h.Step(105);  // 4.6 s
    EXPECT_EQ(Timer(), "AD IN 1");

    // 251 - 1 - 230 = 20 frames lead to frame 250, the last one before the end; the single step
    // after it is the one that shows the ad.
    h.Step(CountdownFrames - 1 - 230);
    EXPECT_EQ(Started("int_building_built"), 0u);
    h.Step();
    EXPECT_EQ(Started("int_building_built"), 1u) << "shown on the frame the countdown ends";
    EXPECT_FALSE(AdsController::CountdownRunning());
}

TEST_F(AdGate, ARequestDuringACountdownIsDroppedNotQueued) {
    Enter("__BaseScene");
    Start();
    AdsController::TryToShowInterstitial("int_building_built");
    h.Step(10);
    AdsController::TryToShowInterstitial("int_building_upgraded");
    // Eight seconds run about three seconds past the end of the first countdown, so the first ad
    // is shown and the second request has had its chance to appear.
    h.StepSeconds(8.0f);
    EXPECT_EQ(Started("int_building_built"), 1u);
    EXPECT_EQ(Started("int_building_upgraded"), 0u);
}

TEST_F(AdGate, TheSettingsPopupKeepsTheCountdownAndAnyOtherScreenKillsItAtItsNextUpdate) {
    Enter("__BaseScene");
    Start();
    AdsController::TryToShowInterstitial("int_building_built");
    h.Step(10);
    // The popup opens before the base panel goes, so no update finds the countdown without a
    // screen that allows ads.
    Manager()->GetPopup<UISettingsPopup>()->gameObject().SetActive(true);
    Manager()->ShowPanel<OtherPanel>(false);
    // Makes sure the popup alone is now what keeps the countdown alive.
    ASSERT_FALSE(Manager()->GetPanel<UIBasePanel>()->isActiveAndEnabled());
    h.Step(10);
    EXPECT_TRUE(AdsController::CountdownRunning()) << "the settings popup is a screen for ads";

    // Closing the popup does not touch the countdown itself. The screen is checked when the
    // countdown updates, hence still running on the next line and gone one step later.
    Manager()->GetPopup<UISettingsPopup>()->gameObject().SetActive(false);
    EXPECT_TRUE(AdsController::CountdownRunning());
    h.Step();
    EXPECT_FALSE(AdsController::CountdownRunning()) << "killed at its next update";
    // Longer than a whole countdown, so one that had merely been hidden would show its ad by now.
    h.StepSeconds(6.0f);
    EXPECT_EQ(Started("int_building_built"), 0u);

    // Killing a countdown must leave no block behind: with the base panel back, the next request
    // is accepted.
    Manager()->ShowPanel<UIBasePanel>(false);
    AdsController::TryToShowInterstitial("int_building_upgraded");
    EXPECT_TRUE(AdsController::CountdownRunning()) << "a new request starts a new countdown";
}

TEST_F(AdGate, EnteringTheBattleSceneKillsARunningCountdownEvenWithTheBasePanelShown) {
    Enter("__BaseScene");
    Start();
    AdsController::TryToShowInterstitial("int_building_built");
    h.Step(10);
    // Enter steps one frame after loading, and that single update is enough to end the countdown.
    Enter("__CombatScene");
    // Rules out the other reason for a kill: the base panel is up, so the refusal comes from the
    // scene name.
    ASSERT_TRUE(Manager()->GetPanel<UIBasePanel>()->isActiveAndEnabled());
    EXPECT_FALSE(Manager()->IsAdSaveUI());
    EXPECT_FALSE(AdsController::CountdownRunning());
    h.StepSeconds(6.0f);
    EXPECT_EQ(Started("int_building_built"), 0u);
}

TEST_F(AdGate, TheAdSafeScreensAreTheBasePanelOrTheSettingsPopupOutsideTheBattleScene) {
    Enter("Elsewhere");
    EXPECT_TRUE(Manager()->IsAdSaveUI());
    Manager()->ShowPanel<OtherPanel>(false);
    EXPECT_FALSE(Manager()->IsAdSaveUI());
    Manager()->GetPopup<UISettingsPopup>()->gameObject().SetActive(true);
    EXPECT_TRUE(Manager()->IsAdSaveUI());
    // The popup's object stays active here and only its component is disabled, which already stops
    // it from counting as a screen for ads.
    Manager()->GetPopup<UISettingsPopup>()->SetEnabled(false);
    EXPECT_FALSE(Manager()->IsAdSaveUI());
}

TEST_F(AdGate, APauseFreezesTheCountdownAndTheDisclaimerPopsOutAfterATenthOfRealTimeThenBackIn) {
    Enter("__BaseScene");
    Start();
    AdsController::TryToShowInterstitial("int_building_built");
    // One second in, the pop-in tween is over, so any tween seen later belongs to the pop-out.
    h.Step(50);
    const std::string before = Timer();
    Engine::Transform& body = Body().transform();
    ASSERT_FALSE(Engine::Tweens::IsTweening(&body)) << "popped in long ago";

    // Game time stops while real time goes on, which separates the frozen countdown from the
    // disclaimer's own timeout.
    Time::SetTimeScale(0.0f);
    h.Step(5);  // one frame for the last update, then 0.08 s
    EXPECT_FALSE(Engine::Tweens::IsTweening(&body));
    h.Step();
    EXPECT_TRUE(Engine::Tweens::IsTweening(&body)) << "pops out 0.1 s of real time after the last update";
    h.StepSeconds(3.0f);
    EXPECT_EQ(Timer(), before) << "frozen in game time";
    EXPECT_TRUE(AdsController::CountdownRunning());

    // The wait below allows 20 frames, or 0.4 s, which leaves room for the quarter second of the
    // pop-out.
    Time::SetTimeScale(1.0f);
    // The pop-out plays its quarter second, then the next update pops the body in again.
    StepUntil([&] { return !Body().activeSelf(); }, 20);
    // One update is enough to bring the body back, and the countdown was never cancelled, only
    // held.
    h.Step();
    EXPECT_TRUE(Body().activeSelf());
    EXPECT_TRUE(Engine::Tweens::IsTweening(&body));
    EXPECT_TRUE(AdsController::CountdownRunning());
}

TEST_F(AdGate, TheRewardFaceFollowsTheInterstitialWhenTheRewardIsOn) {
    Enter("__BaseScene");
    Start(R"("ad_config": {"after_start": 0}, "game_config": {"ad_interstitial_reward_enabled": 1})");
    // Enabled again, it subscribes under the loaded setting.
    Disclaimer()->SetEnabled(false);
    // Enter ran before Start, so the component was first enabled while the reward setting was
    // still at its default of off.
    Disclaimer()->SetEnabled(true);
    AdsController::TryToShowInterstitial("int_building_built");
    h.Step();
    EXPECT_TRUE(Disclaimer()->rewardIcon->activeSelf());
    // Waits for the ad to be closed, not just shown, because the reward face takes over after
    // that.
    StepUntil([] { return !SentNamed("int_closed").empty(); });
    h.Step();
    EXPECT_TRUE(Disclaimer()->rewardObj->activeSelf());
    EXPECT_FALSE(Disclaimer()->adObj->activeSelf());
    EXPECT_FLOAT_EQ(Disclaimer()->slicedFill->fillAmount(), 1.0f);
    // One play for each effect: the ad face shone during the countdown and the reward face after
    // the close, neither of them twice.
    EXPECT_EQ(Disclaimer()->interstitialShiny->playCount(), 1);
    EXPECT_EQ(Disclaimer()->rewardShiny->playCount(), 1);
}

// What keeps the gate shut, in the order the gate asks.
struct Refusal {
    // Becomes the suffix of the test name, so it must be unique and consist of letters, digits or
    // underscores.
    const char* name;
    // Changes a single condition and leaves the others as the fixture set them, so that condition
    // alone explains the refusal.
    std::function<void(AdGate&)> apply;
};

class AdGateRefusals : public AdGate, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AdGateRefusals, ARefusedRequestStartsNoCountdownAndShowsNothing) {
    Enter("__BaseScene");
    Start();
    // Applied after Start, which has waited until an interstitial was available; without this call
    // the request would be accepted.
    GetParam().apply(*this);
    AdsController::TryToShowInterstitial("int_building_built");
    EXPECT_FALSE(AdsController::CountdownRunning());
    // Outlasts a countdown, so an ad that was merely delayed would be caught too.
    h.StepSeconds(6.0f);
    EXPECT_EQ(Started("int_building_built"), 0u);
}

const Refusal Refusals[] = {
    {"ForcedNoAds", [](AdGate&) { DebuggerBase::forceNoAds = true; }},
    {"NoAdsSetting", [](AdGate&) { HalvaneManager::noAds = true; }},
    {"PlacementOff",
     [](AdGate&) {
         // A single row that turns off exactly the placement the test asks for.
         HalvaneSpace::HalvaneAdsPlacments row;
         row.placement = "int_building_built";
         row.status = "off";
         HalvaneSpace::HalvaneRemoteConfig::adsPlacmentSettings = std::vector{row};
     }},
    {"BelowTheMinimumLevel", [](AdGate&) { SaveController::Player().level = 2; }},
    {"NoConnection",
     [](AdGate&) { Engine::SystemInfo::SetInternetReachability(Engine::NetworkReachability::NotReachable); }},
};
INSTANTIATE_TEST_SUITE_P(Gate, AdGateRefusals, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdGate, WithoutADelayTheInterstitialShowsAtOnceAndTheSkipSwitchSkipsIt) {
    Enter("__BaseScene");
    Start(R"("ad_config": {"after_start": 0}, "game_config": {"ad_interstitial_delay": 0})");
    // The same request is made twice and only the switch differs. With the switch on nothing is
    // started; with it off and a delay of 0 the ad starts inside the call, with no countdown in
    // between.
    DebuggerBase::skipAds = true;
    AdsController::TryToShowInterstitial("int_building_built");
    EXPECT_EQ(Started("int_building_built"), 0u);
    DebuggerBase::skipAds = false;
    AdsController::TryToShowInterstitial("int_building_built");
    EXPECT_FALSE(AdsController::CountdownRunning());
    EXPECT_EQ(Started("int_building_built"), 1u);
}

TEST_F(AdGate, TheTwentyFifthGatherAsksForTheGatheringInterstitialAndTheCounterResetsEvenWhenRefused) {
    Enter("__BaseScene");
    Start();
    // Below level 3, so the request made by the 25th gather is refused.
    SaveController::Player().level = 1;
    for (int i = 0; i < 24; ++i) AdsController::IncreaseGathers();
    EXPECT_EQ(AdsController::gatherAction(), 24);
    AdsController::IncreaseGathers();
    EXPECT_EQ(AdsController::gatherAction(), 0);
    EXPECT_FALSE(AdsController::CountdownRunning()) << "refused below level 3";

    SaveController::Player().level = 3;
    // Another 24 gathers must not be enough. Had the refused request left the counter at 24 or
    // above, one of these would already start a countdown.
    for (int i = 0; i < 24; ++i) AdsController::IncreaseGathers();
    EXPECT_FALSE(AdsController::CountdownRunning()) << "the refused request is not retried";
    AdsController::IncreaseGathers();
    EXPECT_TRUE(AdsController::CountdownRunning());
    h.StepSeconds(6.0f);
    EXPECT_EQ(Started("int_gathering"), 1u);
}

TEST_F(AdGate, UnderNoAdsNoGatherIsCountedYetRewardedAdsStillPassThrough) {
    Enter("__BaseScene");
    Start();
    // The rewarded ad has to be loaded before the no-ads flag is set, so the later checks are
    // about the flag and not about loading.
    StepUntil([] { return Publisher::RewardedAvailable("rew_resources_gold"); });
    HalvaneManager::noAds = true;
    for (int i = 0; i < 30; ++i) AdsController::IncreaseGathers();
    EXPECT_EQ(AdsController::gatherAction(), 0);
    // The two questions differ: CanShowRewarded says no under the no-ads setting, while
    // RewardedAvailable still reports the loaded ad.
    EXPECT_FALSE(Publisher::CanShowRewarded("rew_resources_gold"));
    EXPECT_TRUE(Publisher::RewardedAvailable("rew_resources_gold"));

    std::vector<bool> results;
    AdsController::ShowRewarded("rew_resources_gold", [&](bool success) { results.push_back(success); });
    h.StepSeconds(3.0f);
    // Comparing the whole vector checks the answer and also that it came exactly once.
    EXPECT_EQ(results, (std::vector<bool>{true}));
}

TEST_F(AdGate, InitRunsOnceAndTheGameStartAsksForTheBannerFromItsLevel) {
    Enter("__BaseScene");
    Start();
    AdsController::Init();
    AdsController::Init();
    EXPECT_TRUE(AdsController::initialized());
    EXPECT_TRUE(SentNamed("banner_start").empty()) << "nobody asked yet";

    // The player is at level 3, so 4 is just out of reach and 3, used below, is just met.
    HalvaneManager::remoteConfig.min_show_banner_level = 4;
    GameEvents::OnGameLoaded.Invoke();
    h.Step(5);
    EXPECT_TRUE(SentNamed("banner_start").empty());

    HalvaneManager::remoteConfig.min_show_banner_level = 3;
    GameEvents::OnGameLoaded.Invoke();
    h.Step(5);
    EXPECT_EQ(SentNamed("banner_start").size(), 1u) << "one subscription, however often Init ran";
    // The services put the banner up once it is created, a few seconds after they start.
    StepUntil([] {
        const auto calls = PublisherTest::SdkCalls(Engine::AdMediation::Sdk);
        // rfind with position 0 matches only at the start of the string, so this finds calls to
        // ShowBanner whatever their arguments are.
        return std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("ShowBanner(", 0) == 0; });
    }, 500);
}

TEST_F(AdGate, ANegativeBannerLevelNeverAsksForTheBanner) {
    Enter("__BaseScene");
    Start();
    // A plain comparison would let level 3 pass a minimum of -1, so the negative value has to be
    // treated as off.
    HalvaneManager::remoteConfig.min_show_banner_level = -1;
    AdsController::OnGameStart();
    h.Step(5);
    EXPECT_TRUE(SentNamed("banner_start").empty());
}

struct PackCase {
    const char* name;
    const char* scene;
    int32_t minLevel;
    int32_t playerLevel;
    // The result expected of IsActive for both packs, the one authored active and the one authored
    // inactive.
    bool setUp;
};

class AdGatePacks : public AdGate, public ::testing::WithParamInterface<PackCase> {};

TEST_P(AdGatePacks, TheBaseSceneSetsUpOrDeactivatesEveryPackInactiveOnesIncluded) {
    const PackCase& c = GetParam();
    Enter(c.scene);
    // Both levels are set before OnGameStart, which is the call that compares them.
    HalvaneManager::remoteConfig.ad_resource_pack_min_level = c.minLevel;
    SaveController::Player().level = c.playerLevel;
    AdsController::OnGameStart();
    // The argument true includes inactive objects; without it the inactive WoodPack would be
    // missing and the count would not be 2.
    const auto packs = The::BaseManager->GetComponentsInChildren<ResourcePack>(true);
    ASSERT_EQ(packs.size(), 2u);
    const bool elsewhere = std::string(c.scene) != "__BaseScene";
    for (ResourcePack* pack : packs) {
        EXPECT_EQ(pack->IsActive(), c.setUp) << pack->gameObject().name;
        // In the base scene a pack that is not set up must also be switched off, so even the
        // GoldPack, authored active, has to end inactive.
        if (!c.setUp && !elsewhere) {
            EXPECT_FALSE(pack->gameObject().activeSelf()) << pack->gameObject().name;
        }
    }
    if (elsewhere) {
        // packs[0] is the GoldPack, which is authored active, so it would show any interference.
        // The WoodPack starts inactive and could prove nothing here.
        EXPECT_TRUE(packs[0]->gameObject().activeSelf()) << "other scenes leave the packs alone";
    }
}

// A minimum of -1 turns the packs off even at level 5, while 0 admits level 1. The last row would
// be set up in the base scene, as level 3 is above 0, so only its scene name makes the difference.
const PackCase PackCases[] = {
    {"DefaultMinusOneDeactivates", "__BaseScene", -1, 5, false},
    {"LevelReached", "__BaseScene", 2, 2, true},
    {"ZeroMeansFromTheStart", "__BaseScene", 0, 1, true},
    {"BelowTheLevel", "__BaseScene", 4, 3, false},
    {"NotTheBaseScene", "Elsewhere", 0, 3, false},
};
INSTANTIATE_TEST_SUITE_P(Packs, AdGatePacks, ::testing::ValuesIn(PackCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace AdGateTest
