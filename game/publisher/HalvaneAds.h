#pragma once

#include "engine/platform/AdInfo.h"
#include "engine/platform/AdQuality.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace HalvaneSpace {

// The advertising platforms' start-up once the configuration is known (ad mediation, header bidding,
// ad quality), the bottom banner and the revenue reports. The one component lives on the persistent
// "[Ads]" object and runs the routines; the state is static.
class HalvaneAds : public Engine::Component {
public:
    static Engine::Ref<HalvaneAds> adsInstance;
    static bool adsSdkInitialized;
    static float gameStartTime;
    static float timeSinceLastInterstitial;
    static float timeSinceLastRewarded;
    static std::string _bannerAdUnits;
    static std::string _interstitialAdUnits;
    static std::string _rewardedVideoAdUnits;
    static std::optional<std::vector<int32_t>> betweenInterstitialArray;
    static bool showBannerWhenReady;
    static bool bannerInitialized;
    static bool bannerShowing;
    static bool _isHeaderBiddingEnabled;
    static bool _isAdQualityEnabled;
    static bool _isAdQualityInitialized;
    static int32_t watchedAdsCounter;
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
    static void OnAdQualityInitializationComplete(const std::string& error);
    static void OnAdBlockedEventHandler(const Engine::AdQuality::Incident& incident);
    static void OnAdAnalyzedEventHandler(const Engine::AdQuality::Incident& incident);
    static void OnSdkInitializedEvent();
    static void InitializeBanner();
    static void CreateBannerAd();

    // Banner callbacks of the mediation SDK.
    static void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const Engine::AdErrorInfo& errorInfo);
    static void OnBannerAdClickedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    static void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);

    // Interstitial and rewarded set-up of the start-up: callbacks, the header-bidding bid, the load loop.
    static void InitInterstitial();
    static void InitRewarded();
    // Filled in by its own issue.
    static void RegisterInterstitialCallbacks();
    // Filled in by its own issue.
    static void RegisterRewardedCallbacks();
    // Filled in by its own issue.
    static void StartInterstitialLoadLoop();
    // Filled in by its own issue.
    static void StartRewardedLoadLoop();
    // Filled in by its own issue.
    static void DropLoadedInterstitial();
    // Filled in by its own issue.
    static void DropLoadedRewarded();

    static void ResetForTests();

private:
    Engine::Routine AdsStartUpRoutine();
    Engine::Routine BannerRoutine();
};

}  // namespace HalvaneSpace
