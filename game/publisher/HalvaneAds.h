/*
 * Declares one scene component that serves as a process-wide service: everything public in it is
 * static, so game code and SDK callbacks reach it without holding the object. Init creates that
 * object and starts AdsStartUpRoutine on it; the four private routines are non-static because they
 * run on the component. Banner, interstitial and rewarded ads each have their own flags and
 * handlers here, but share the instance and the revenue reporting. Static state does not go away
 * with the component, so destroying the object resets none of the flags, timers or stored
 * callbacks.
 */
#pragma once

#include "engine/platform/AdInfo.h"
#include "engine/platform/AdQuality.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/publisher/HalvaneAdsInternals.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace HalvaneSpace {

// The advertising platforms' start-up once the configuration is known (ad mediation, header bidding,
// ad quality), the bottom banner and the revenue reports. The one component lives on the persistent
// "[Ads]" object and runs the routines; the state is static.
class HalvaneAds : public Engine::Component {
public:
    // The link from the static methods to the component. The private routines can be started only
    // through a live object, so this has to be set before any of them is needed.
    static Engine::Ref<HalvaneAds> adsInstance;
    static bool adsSdkInitialized;
    static float gameStartTime;
    static float timeSinceLastInterstitial;
    static float timeSinceLastRewarded;
    static std::string _bannerAdUnits;
    static std::string _interstitialAdUnits;
    static std::string _rewardedVideoAdUnits;
    // Absent and empty are different states: nullopt holds no list at all, while a present list
    // may still have zero elements, so test both before indexing. The type matches
    // HalvaneAdsConfig::between_interstitial_array.
    static std::optional<std::vector<int32_t>> betweenInterstitialArray;
    // Three separate flags instead of one state value, so a combination such as "wanted but not
    // yet initialized" can be represented. Code that changes one must consider the other two.
    static bool showBannerWhenReady;
    static bool bannerInitialized;
    static bool bannerShowing;
    static bool _isHeaderBiddingEnabled;
    static bool _isAdQualityEnabled;
    static bool _isAdQualityInitialized;
    static int32_t watchedAdsCounter;

    // Interstitial and rewarded timing: times are game time, the retry delays real time.
    static bool interstitialFetching;
    // Kept apart from interstitialFetching so that "nothing loaded", "loading" and "loaded" can be
    // told apart. The rewarded pair further down follows the same scheme.
    static bool interstitialFetched;
    static bool _skipStartInterstitialAds;
    // Real-time delays and game-time stamps can advance at different rates, so a value of one kind
    // must not be compared with or subtracted from the other.
    static float fetchInterstitialDelay;
    static float fetchRewardDelay;
    static float timeBetweenFetch;
    // As floats, these two counts are exact for whole numbers only up to 16,777,216; beyond that,
    // adding 1 can leave the value unchanged.
    static float interstitialFetchCount;
    static float rewardedFetchCount;
    static int32_t interstitalCounter;
    // A single slot: assigning a second callback discards the first. Calling an empty
    // std::function throws std::bad_function_call, so it must be tested before it is called.
    static std::function<void()> CloseInterstitialCallback;
    static std::function<void(bool)> ShowRewardedCallback;
    // Receiving the reward and dismissing the ad arrive as two different callbacks, so the outcome
    // needs a place to be kept from one to the other.
    static bool rewarded;
    static bool rewardedFetching;
    static bool rewardedFetched;
    static bool rewardedShowing;
    static std::string interstitial_placement;
    static std::string rewarded_placement;
    // Inline members are defined right here, so all translation units share one object and no
    // definition is needed in a .cpp file.
    static inline const std::string FIRST_INSTALLATION = "firstInstallation";
    static inline const std::string WATCHED_REWARDED_AD_COUNTER = "WATCHED_REWARDED_AD_COUNTER";
    static inline const std::string WATCHED_INTERSTITIAL_AD_COUNTER = "WATCHED_INTERSTITIAL_AD_COUNTER";

    // Creates "[Ads]" (kept across scene loads) and starts the start-up routine on it; once per run.
    static void Init();

    static void ShowBanner();
    static void HideBanner();
    static void StopBannerAutoRefresh();
    static void StartBannerAutoRefresh();
    static bool IsBannerEnabled();

    static bool CountWatchedAds(const std::string& placement);
    static bool FindAdsWatchedCounter(const std::string& keyword, const std::string& data);
    // The stored counter plus one, stored and flushed.
    static int32_t IncreaseWatchedAdsCounter(const std::string& counterName);
    static void SendAdRevenueToAttribution(const Engine::AdInfo& adInfo);
    // After "int_paid", "rew_paid" and "banner_paid": attribution, then the crash-reporting wrapper.
    static void ReportAdRevenue(const Engine::AdInfo& adInfo);
    static void SendNetworkSdkInfo();
    static void ShowMediationDebugger();
    static void SendBannerRemoteDisabledEvent();
    static void InitializeHeaderBidding();
    static void InitializeAdQuality();
    // Completion and error text arrive through the same handler, so being called is not by itself
    // a sign of success.
    static void OnAdQualityInitializationComplete(const std::string& error);
    static void OnAdBlockedEventHandler(const Engine::AdQuality::Incident& incident);
    static void OnAdAnalyzedEventHandler(const Engine::AdQuality::Incident& incident);
    static void OnSdkInitializedEvent();
    static void InitializeBanner();
    static void CreateBannerAd();

    // Banner callbacks of the mediation SDK.
    static void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const Engine::AdErrorInfo& errorInfo);
    // Click and revenue handlers get the AdInfo of a concrete ad, whereas the load failure above
    // gets only an error, since no ad exists at that point.
    static void OnBannerAdClickedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    static void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);

    // Interstitial and rewarded set-up of the start-up: callbacks, the header-bidding bid, the load loop.
    static void InitInterstitial();
    static void InitRewarded();
    static void RegisterInterstitialCallbacks();
    static void RegisterRewardedCallbacks();
    static void StartInterstitialLoadLoop();
    static void StartRewardedLoadLoop();
    static void DropLoadedInterstitial();
    static void DropLoadedRewarded();

    static bool InterstitialAvailable(const std::string& placement);
    // The callback is taken by value so that it can be moved into storage that outlives this call.
    // Anything it captures by reference must still exist when it finally runs.
    static bool ShowInterstitial(const std::string& placement, std::function<void()> onClose);
    static bool RewardedAvailable(const std::string& placement);
    // Returns nothing, so the caller can learn the outcome only through the bool handed to
    // onResult.
    static void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);
    static void RewardedButtonActive(const std::string& placement);

    static void FetchInterstitial();
    static void FetchRewarded();
    static bool ShouldShowinterstitial(const std::string& placement);
    static bool DontShowAdsByPlacement(const std::string& placement);
    // The first "ads_placements" row of the placement, or none.
    static const HalvaneAdsPlacments* FindAdsPlacement(const std::string& placement);
    static bool CheckingInterstitalTimeIntervals();
    static bool IsFirstGameInstallation();
    static int32_t TimeAfterStart();
    // Both parameters are int32_t, so swapping the counter and the interval compiles without a
    // warning.
    static int32_t BetweenInterstitials(int32_t adsCounter, int32_t timeBetweenInterstitial);
    static bool InterstitialReady();

    // Interstitial callbacks of the mediation SDK.
    static void OnInterstitialLoadedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    static void OnInterstitialFailedEvent(const std::string& adUnitId, const Engine::AdErrorInfo& errorInfo);
    static void OnInterstitialDisplayedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    // Unlike a load failure, a display failure concerns an ad that was already loaded, so it
    // carries both the error and the AdInfo.
    static void OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, const Engine::AdErrorInfo& errorInfo,
                                                   const Engine::AdInfo& adInfo);
    static void OnInterstitialDismissedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    static void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    static void OnInterstitialClickedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);

    // Rewarded callbacks of the mediation SDK.
    static void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    static void OnRewardedAdFailedEvent(const std::string& adUnitId, const Engine::AdErrorInfo& errorInfo);
    static void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    static void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const Engine::AdErrorInfo& errorInfo,
                                                 const Engine::AdInfo& adInfo);
    static void OnRewardedAdDismissedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    static void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    static void OnRewardedAdClickedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);

    // Static members keep their values from one test to the next, so a newly added one has to be
    // considered here as well.
    static void ResetForTests();

private:
    // As member coroutines these reach the component through this, which is not copied into the
    // coroutine frame. After each suspension the component must still exist before its members are
    // touched.
    Engine::Routine FetchInterstitialDelay();
    Engine::Routine FetchRewardedDelay();
    Engine::Routine AdsStartUpRoutine();
    Engine::Routine BannerRoutine();
};

}  // namespace HalvaneSpace
