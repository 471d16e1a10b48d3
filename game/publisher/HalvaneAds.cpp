/*
 * Runs the game's banner, interstitial and rewarded ads on top of a mediation SDK, with optional
 * header bidding and ad-quality checks. Init creates one persistent component whose start-up
 * routine waits for the remote config, the ad-quality service and the mediation SDK in turn, then
 * sets up the ad kinds that the settings allow. Full-screen ads go round a cycle: a load loop
 * requests until an ad is there, a show call stores the caller's callback and hands over to the
 * SDK, and the close or display-failure event runs that callback and restarts the loop. The state
 * is static and shared by the routines, the show calls and the SDK events, while the component
 * serves to host the coroutines.
 */
#include "game/publisher/HalvaneAds.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/HeaderBidding.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvanePlatformManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "game/publisher/ads/HalvaneAdEvents.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace HalvaneSpace {

using Engine::AdMediation;
using Engine::HeaderBidding;
using Engine::PlayerPrefs;

Engine::Ref<HalvaneAds> HalvaneAds::adsInstance;
// Set by the SDK's own event; the availability checks and show calls refuse while it is false.
bool HalvaneAds::adsSdkInitialized = false;
float HalvaneAds::gameStartTime = 0.0f;
// Despite the name this is a point in time, not a duration: the interval checks subtract it from
// the current time. The same holds for timeSinceLastRewarded.
float HalvaneAds::timeSinceLastInterstitial = 0.0f;
float HalvaneAds::timeSinceLastRewarded = 0.0f;
std::string HalvaneAds::_bannerAdUnits;
std::string HalvaneAds::_interstitialAdUnits;
std::string HalvaneAds::_rewardedVideoAdUnits;
// Waits in seconds by number of interstitials shown in this run; without a value the single
// between_interstitial setting applies.
std::optional<std::vector<int32_t>> HalvaneAds::betweenInterstitialArray;
// Remembers a ShowBanner call that came before the banner existed, so that CreateBannerAd can
// carry it out.
bool HalvaneAds::showBannerWhenReady = false;
bool HalvaneAds::bannerInitialized = false;
bool HalvaneAds::bannerShowing = false;
bool HalvaneAds::_isHeaderBiddingEnabled = false;
bool HalvaneAds::_isAdQualityEnabled = false;
bool HalvaneAds::_isAdQualityInitialized = false;
int32_t HalvaneAds::watchedAdsCounter = 0;
// True from a load request until its result arrives. Together with interstitialFetched it keeps
// overlapping load loops from requesting twice.
bool HalvaneAds::interstitialFetching = false;
bool HalvaneAds::interstitialFetched = false;
// False while the longer wait after game start still governs interstitials; once true, the
// intervals between ads govern instead.
bool HalvaneAds::_skipStartInterstitialAds = false;
float HalvaneAds::fetchInterstitialDelay = 0.0f;
float HalvaneAds::fetchRewardDelay = 0.0f;
// Upper bound in seconds for the growing wait between load attempts.
float HalvaneAds::timeBetweenFetch = 35.0f;
// Requests made since the last successful load, which sets the length of the next wait.
float HalvaneAds::interstitialFetchCount = 0.0f;
float HalvaneAds::rewardedFetchCount = 0.0f;
int32_t HalvaneAds::interstitalCounter = 0;
std::function<void()> HalvaneAds::CloseInterstitialCallback;
std::function<void(bool)> HalvaneAds::ShowRewardedCallback;
// Whether the reward event has come for the current rewarded ad; it is read when that ad closes.
bool HalvaneAds::rewarded = false;
bool HalvaneAds::rewardedFetching = false;
bool HalvaneAds::rewardedFetched = false;
// Keeps the load loop from requesting a new rewarded ad while one is on screen.
bool HalvaneAds::rewardedShowing = false;
std::string HalvaneAds::interstitial_placement;
std::string HalvaneAds::rewarded_placement;

namespace {

// Both accessors return references into the remote config, so callers read the settings as they
// stand at that moment.
const HalvaneAdsInternals& AdInternals() { return HalvaneRemoteConfig::adsInternalSettings; }
const HalvaneGameInternals& Internals() { return HalvaneRemoteConfig::gameInternalSettings; }

void Send(const std::string& name, const std::string& context = "", const Engine::AdInfo* info = nullptr) {
    HalvaneAdEvents::Send(name, "", info, context);
}

// Unlike Send, this fills the event's placement field. Some callers pass it empty on purpose and
// put the placement into the context.
void SendPlaced(const std::string& name, const std::string& placement, const std::string& context,
                const Engine::AdInfo* info = nullptr) {
    HalvaneAdEvents::Send(name, placement, info, context);
}

float Now() { return Engine::Time::time(); }

// The caller's callback is taken out before it runs, so one that asks for the next ad keeps the
// callback it sets, and one that throws cannot stop the close from being handled.
template <class Callback, class... Args>
void InvokeCallback(Callback& slot, Args... args) {
    Callback callback = std::move(slot);
    // A moved-from std::function is left in an unspecified state, so the slot is emptied
    // explicitly.
    slot = nullptr;
    // Callers may pass no callback, and calling an empty std::function would throw.
    if (!callback) return;
    try {
        callback(args...);
    } catch (const std::exception& e) {
        Engine::Log::Exception("Halvane", std::string("Ad callback failed: ") + e.what());
    } catch (...) {
        Engine::Log::Exception("Halvane", "Ad callback failed");
    }
}

// The mediation SDK's own readiness and ours: the start-up and the banner wait for both.
bool MediationReady() { return HalvaneAds::adsSdkInitialized && AdMediation::IsInitialized(); }

}  // namespace

// Calls after the first do nothing. The object is kept across scene loads because the load loops
// and the banner routine run on its component.
void HalvaneAds::Init() {
    if (adsInstance) return;
    Engine::World& world = Engine::World::Current();
    Engine::GameObject* object = world.CreateGameObject("[Ads]");
    world.DontDestroyOnLoad(object);
    adsInstance.Reset(object->AddComponent<HalvaneAds>());
    // The three times start equal, so the first waits count from here rather than from zero.
    gameStartTime = Engine::Time::time();
    timeSinceLastInterstitial = gameStartTime;
    timeSinceLastRewarded = gameStartTime;
    Engine::StartCoroutine(*adsInstance, adsInstance->AdsStartUpRoutine());
}

// The order matters: the ad units and the ad-quality state must be in place before the SDK starts,
// since OnSdkInitializedEvent reads both.
Engine::Routine HalvaneAds::AdsStartUpRoutine() {
    if (!HalvaneRemoteConfig::initialized) co_await Engine::WaitUntil([] { return HalvaneRemoteConfig::initialized; });

    _bannerAdUnits = AdInternals().banner_id;
    _interstitialAdUnits = AdInternals().interstitial_id;
    _rewardedVideoAdUnits = AdInternals().rewarded_id;

    InitializeHeaderBidding();
    InitializeAdQuality();
    // Ads are not set up until the quality service has answered. It need not succeed, because a
    // failed initialization also ends this wait.
    if (_isAdQualityEnabled && !_isAdQualityInitialized)
        co_await Engine::WaitUntil([] { return _isAdQualityInitialized; });

    // Registered before InitializeSdk, so the completion event cannot come before there is a
    // handler for it.
    AdMediation::handlers().sdkInitialized = [] { OnSdkInitializedEvent(); };
    AdMediation::SetSdkKey(HalvaneConfig::settings().adSdkKey);
    AdMediation::InitializeSdk();
    AdMediation::SetVerboseLogging(false);
    if (!MediationReady()) co_await Engine::WaitUntil(MediationReady);

    HalvaneManager::CrashReportCustomKey("applovin_init", "");
    if (!HalvaneManager::initialized) co_await Engine::WaitUntil([] { return HalvaneManager::initialized; });

    if (HalvaneRemoteConfig::mediation_debugger) ShowMediationDebugger();
    SendNetworkSdkInfo();

    // No-ads removes interstitials and banners but leaves rewarded ads, which the player chooses
    // to watch.
    if (Internals().interstitial_enabled && !HalvaneManager::noAds) InitInterstitial();
    if (Internals().rewarded_enabled) InitRewarded();

    if (IsBannerEnabled() && !HalvaneManager::noAds) InitializeBanner();
    else SendBannerRemoteDisabledEvent();

    // A copy taken once. Later changes to the list in the config do not reach
    // BetweenInterstitials, whereas between_interstitial is read afresh at each check.
    betweenInterstitialArray = HalvaneRemoteConfig::adsConfig.between_interstitial_array;
}

void HalvaneAds::InitializeHeaderBidding() {
    // The app id doubles as the switch: when it is empty, no bids are requested and the ads load
    // without one.
    _isHeaderBiddingEnabled = !AdInternals().amazon_app_id.empty();
    if (!_isHeaderBiddingEnabled) return;
    HeaderBidding::Initialize(AdInternals().amazon_app_id);
    HeaderBidding::SetMediationProvider("MAX");
    HeaderBidding::SetSupportedRichMediaVersions({"1.0", "2.0", "3.0"});
    HeaderBidding::SetRichMediaPolicy("CUSTOM");
    Send("amazon_init");
}

void HalvaneAds::InitializeAdQuality() {
    // A flag decides which of two setting groups holds the switch; IsBannerEnabled chooses in the
    // same way.
    _isAdQualityEnabled =
        Internals().use_appharbr_version_settings ? AdInternals().appharbr_enabled : Internals().appharbr_enabled;
    if (!_isAdQualityEnabled) {
        Send("appharbr_disabled");
        return;
    }
    auto& handlers = Engine::AdQuality::handlers();
    // The handlers are set before Initialize, because the start-up routine waits for the
    // completion event and would hang if it were missed.
    handlers.adBlocked = [](const Engine::AdQuality::Incident& incident) { OnAdBlockedEventHandler(incident); };
    handlers.adAnalyzed = [](const Engine::AdQuality::Incident& incident) { OnAdAnalyzedEventHandler(incident); };
    handlers.initializationComplete = [](const std::string& error) { OnAdQualityInitializationComplete(error); };
    Engine::AdQuality::Initialize(HalvaneConfig::settings().adQualityApiKey, AdInternals().appharbr_inter_ad_time_limit);
}

void HalvaneAds::OnAdQualityInitializationComplete(const std::string& error) {
    if (!_isAdQualityEnabled) return;
    // Set on failure as well. Otherwise an error from the quality service would keep the start-up
    // routine waiting and no ad would ever load.
    _isAdQualityInitialized = true;
    if (!error.empty()) Send("appharbr_init_error", error);
    else Send("appharbr_init");
}

// A blocked full-screen ad is forgotten and a new load loop started, since the previous loop ends
// once an ad has loaded. A blocked banner is only reported.
void HalvaneAds::OnAdBlockedEventHandler(const Engine::AdQuality::Incident& incident) {
    if (!_isAdQualityEnabled) return;
    if (incident.adFormat == "BANNER") {
        Send("appharbr_banner_blocked");
    } else if (incident.adFormat == "INTER") {
        Send("appharbr_int_blocked");
        DropLoadedInterstitial();
        StartInterstitialLoadLoop();
    } else if (incident.adFormat == "REWARDED") {
        Send("appharbr_rew_blocked");
        DropLoadedRewarded();
        StartRewardedLoadLoop();
    }
}

void HalvaneAds::OnAdAnalyzedEventHandler(const Engine::AdQuality::Incident& incident) {
    if (!_isAdQualityEnabled) return;
    if (incident.adFormat == "BANNER") Send("appharbr_banner_analyzed");
    else if (incident.adFormat == "INTER") Send("appharbr_int_analyzed");
    else if (incident.adFormat == "REWARDED") Send("appharbr_rew_analyzed");
}

// Puts the ad units under quality watch as soon as the SDK is up. The format names given here are
// the ones the incident handlers compare with.
void HalvaneAds::OnSdkInitializedEvent() {
    adsSdkInitialized = true;
    if (_isAdQualityEnabled && AdInternals().appharbr_rewarded_watch)
        Engine::AdQuality::Watch(_rewardedVideoAdUnits, "REWARDED");
    // The rewarded unit is watched before this check because rewarded ads still run under no-ads;
    // the other two kinds do not.
    if (HalvaneManager::noAds) return;
    if (_isAdQualityEnabled && AdInternals().appharbr_interstitial_watch)
        Engine::AdQuality::Watch(_interstitialAdUnits, "INTER");
    if (_isAdQualityEnabled && AdInternals().appharbr_banner_watch)
        Engine::AdQuality::Watch(_bannerAdUnits, "BANNER", "BottomCenter");
}

void HalvaneAds::ShowMediationDebugger() { AdMediation::ShowMediationDebugger(); }

void HalvaneAds::SendNetworkSdkInfo() {
    Send("networks_info", HalvaneAdEvents::NetworkContext(AdMediation::GetAvailableMediatedNetworks()));
}

void HalvaneAds::SendBannerRemoteDisabledEvent() {
    if (!IsBannerEnabled()) Send("banner_disabled", "Banner disabled in remote config.");
}

bool HalvaneAds::IsBannerEnabled() {
    return Internals().use_banner_version_settings ? AdInternals().banner_enabled : Internals().banner_enabled;
}

// Callbacks are registered before any load, so the first result is handled. With header bidding
// the first load waits for the bid; reloads after a close go straight to the load loop without a
// new bid.
void HalvaneAds::InitInterstitial() {
    RegisterInterstitialCallbacks();
    if (_interstitialAdUnits.empty()) return;  // nothing to bid for or load
    const std::string slot = AdInternals().amazon_interstital_id;
    if (!_isHeaderBiddingEnabled || slot.empty()) {
        StartInterstitialLoadLoop();
        return;
    }
    HeaderBidding::RequestBid(
        slot, 320, 480, true,
        [](const std::string& response) {
            Send("amazon_int_loaded");
            AdMediation::SetInterstitialLocalExtraParameter(_interstitialAdUnits, "amazon_ad_response", response);
            StartInterstitialLoadLoop();
        },
        [](int32_t code, const std::string& message) {
            // A failed bid costs only the bid: the error is attached to the ad unit in place of
            // the response and loading starts all the same.
            const std::string error = HalvaneAdEvents::BidErrorContext(code, message);
            Send("amazon_int_error", error);
            AdMediation::SetInterstitialLocalExtraParameter(_interstitialAdUnits, "amazon_ad_error", error);
            StartInterstitialLoadLoop();
        });
}

// Mirrors InitInterstitial for the rewarded unit, including the start of the load loop after
// either bid outcome.
void HalvaneAds::InitRewarded() {
    RegisterRewardedCallbacks();
    if (_rewardedVideoAdUnits.empty()) return;
    const std::string slot = AdInternals().amazon_rewarded_id;
    if (!_isHeaderBiddingEnabled || slot.empty()) {
        StartRewardedLoadLoop();
        return;
    }
    HeaderBidding::RequestBid(
        slot, 320, 480, true,
        [](const std::string& response) {
            Send("amazon_rew_loaded");
            AdMediation::SetRewardedAdLocalExtraParameter(_rewardedVideoAdUnits, "amazon_ad_response", response);
            StartRewardedLoadLoop();
        },
        [](int32_t code, const std::string& message) {
            const std::string error = HalvaneAdEvents::BidErrorContext(code, message);
            Send("amazon_rew_error", error);
            AdMediation::SetRewardedAdLocalExtraParameter(_rewardedVideoAdUnits, "amazon_ad_error", error);
            StartRewardedLoadLoop();
        });
}

// The lambdas forward to static methods and capture nothing, so the SDK holds no pointer to the
// component.
void HalvaneAds::RegisterInterstitialCallbacks() {
    auto& h = AdMediation::handlers().interstitial;
    h.loaded = [](const std::string& unit, const Engine::AdInfo& info) { OnInterstitialLoadedEvent(unit, info); };
    h.loadFailed = [](const std::string& unit, const Engine::AdErrorInfo& error) {
        OnInterstitialFailedEvent(unit, error);
    };
    h.displayed = [](const std::string& unit, const Engine::AdInfo& info) { OnInterstitialDisplayedEvent(unit, info); };
    h.displayFailed = [](const std::string& unit, const Engine::AdErrorInfo& error, const Engine::AdInfo& info) {
        OnInterstitialFailedToDisplayEvent(unit, error, info);
    };
    h.hidden = [](const std::string& unit, const Engine::AdInfo& info) { OnInterstitialDismissedEvent(unit, info); };
    h.revenuePaid = [](const std::string& unit, const Engine::AdInfo& info) {
        OnInterstitialRevenuePaidEvent(unit, info);
    };
    h.clicked = [](const std::string& unit, const Engine::AdInfo& info) { OnInterstitialClickedEvent(unit, info); };
}

// There is no displayed handler here, unlike for interstitials; "rew_shown" is sent when the
// reward is received instead.
void HalvaneAds::RegisterRewardedCallbacks() {
    auto& h = AdMediation::handlers().rewarded;
    h.loaded = [](const std::string& unit, const Engine::AdInfo& info) { OnRewardedAdLoadedEvent(unit, info); };
    h.loadFailed = [](const std::string& unit, const Engine::AdErrorInfo& error) {
        OnRewardedAdFailedEvent(unit, error);
    };
    h.rewardReceived = [](const std::string& unit, const Engine::AdInfo& info) {
        OnRewardedAdReceivedRewardEvent(unit, info);
    };
    h.displayFailed = [](const std::string& unit, const Engine::AdErrorInfo& error, const Engine::AdInfo& info) {
        OnRewardedAdFailedToDisplayEvent(unit, error, info);
    };
    h.hidden = [](const std::string& unit, const Engine::AdInfo& info) { OnRewardedAdDismissedEvent(unit, info); };
    h.revenuePaid = [](const std::string& unit, const Engine::AdInfo& info) {
        OnRewardedAdRevenuePaidEvent(unit, info);
    };
    h.clicked = [](const std::string& unit, const Engine::AdInfo& info) { OnRewardedAdClickedEvent(unit, info); };
}

// An empty unit can never load: a loop for it would wake every frame for the whole run.
void HalvaneAds::StartInterstitialLoadLoop() {
    if (!adsInstance || _interstitialAdUnits.empty()) return;
    // More than one loop can run at a time. The flags checked in FetchInterstitial keep them from
    // issuing a second request while one is pending or an ad is loaded.
    Engine::StartCoroutine(*adsInstance, adsInstance->FetchInterstitialDelay());
}

void HalvaneAds::StartRewardedLoadLoop() {
    if (!adsInstance || _rewardedVideoAdUnits.empty()) return;
    Engine::StartCoroutine(*adsInstance, adsInstance->FetchRewardedDelay());
}

// Both flags must be cleared: a set interstitialFetched would end the next load loop at once, and
// a set interstitialFetching would block its request.
void HalvaneAds::DropLoadedInterstitial() { interstitialFetching = interstitialFetched = false; }

// A request in flight stays marked in rewardedFetching, so FetchRewarded does not start another
// beside it.
void HalvaneAds::DropLoadedRewarded() { rewardedFetched = rewardedShowing = false; }

// Retries until an ad is loaded, waiting five seconds more per request made. The first pass waits
// 0 s and requests, the next waits 5 s, then 10 s after a second request, up to 35 s, where the
// delay is no longer recomputed. A wake-up while a request is pending requests nothing and leaves
// the count as it is.
Engine::Routine HalvaneAds::FetchInterstitialDelay() {
    while (!interstitialFetched) {
        if (fetchInterstitialDelay < timeBetweenFetch) fetchInterstitialDelay = interstitialFetchCount * 5.0f;
        // Real time is used, so a changed game time scale does not stretch or stop the retries.
        co_await Engine::WaitForSecondsRealtime(fetchInterstitialDelay);
        FetchInterstitial();
    }
}

// The same growing wait as for interstitials. The loop also keeps waking without a request while
// rewardedShowing is set.
Engine::Routine HalvaneAds::FetchRewardedDelay() {
    while (!rewardedFetched) {
        if (fetchRewardDelay < timeBetweenFetch) fetchRewardDelay = rewardedFetchCount * 5.0f;
        co_await Engine::WaitForSecondsRealtime(fetchRewardDelay);
        FetchRewarded();
    }
}

void HalvaneAds::FetchInterstitial() {
    if (_interstitialAdUnits.empty() || interstitialFetched || interstitialFetching) return;
    // Marked before the load call, so that a result reported during the call would not be
    // overwritten afterwards.
    interstitialFetching = true;
    interstitialFetchCount += 1.0f;
    AdMediation::LoadInterstitial(_interstitialAdUnits);
    Send("int_fetch");
}

void HalvaneAds::FetchRewarded() {
    // Beyond the interstitial's guards, an ad on screen also blocks the request; its close event
    // starts a new loop.
    if (_rewardedVideoAdUnits.empty() || rewardedFetched || rewardedFetching || rewardedShowing) return;
    Send("rew_fetch");
    rewardedFetching = true;
    rewardedFetched = false;
    rewardedFetchCount += 1.0f;
    AdMediation::LoadRewarded(_rewardedVideoAdUnits);
}

// Returns the first row with this exact name, or null when there is no table or no match. The
// pointer leads into the remote config's own rows, so use it at once and do not store it.
const HalvaneAdsPlacments* HalvaneAds::FindAdsPlacement(const std::string& placement) {
    const auto& rows = HalvaneRemoteConfig::adsPlacmentSettings;
    if (!rows) return nullptr;
    for (const HalvaneAdsPlacments& row : *rows)
        if (row.placement == placement) return &row;
    return nullptr;
}

// Placements without a row are allowed. A listed one must have exactly "on" as its status; the
// comparison is case-sensitive, so "On" blocks it.
bool HalvaneAds::DontShowAdsByPlacement(const std::string& placement) {
    const HalvaneAdsPlacments* row = FindAdsPlacement(placement);
    return row && row->status != "on";
}

// True until an ad has set the stored flag, which can take several launches. ShowInterstitial sets
// it, and so can the close of a rewarded ad.
bool HalvaneAds::IsFirstGameInstallation() { return PlayerPrefs::GetInt(FIRST_INSTALLATION, 0) == 0; }

// Seconds to wait before the first interstitial. The first-installation value counts only when
// positive; zero or less falls back to after_start.
int32_t HalvaneAds::TimeAfterStart() {
    const HalvaneAdsConfig& config = HalvaneRemoteConfig::adsConfig;
    if (IsFirstGameInstallation() && config.after_first_start > 0) return config.after_first_start;
    return config.after_start;
}

// The counter is one-based. With the list {30, 60} and a default of 90, the wait is 30 after the
// first interstitial, 60 after the second and 90 from the third on. A counter of 0, possible when
// a rewarded ad ended the start wait, also gives the default.
int32_t HalvaneAds::BetweenInterstitials(int32_t adsCounter, int32_t timeBetweenInterstitial) {
    if (betweenInterstitialArray && adsCounter >= 1 &&
        adsCounter <= static_cast<int32_t>(betweenInterstitialArray->size()))
        return (*betweenInterstitialArray)[static_cast<size_t>(adsCounter - 1)];
    return timeBetweenInterstitial;
}

// Before the start wait is over, only the time since Init counts. Afterwards both the gap since
// the last interstitial and the gap since the last rewarded ad must have passed. With 60 and 30
// seconds, an interstitial 70 s ago and a rewarded ad 20 s ago still mean no.
bool HalvaneAds::CheckingInterstitalTimeIntervals() {
    const HalvaneAdsConfig& config = HalvaneRemoteConfig::adsConfig;
    const float now = Now();
    if (!_skipStartInterstitialAds) return now - gameStartTime >= static_cast<float>(TimeAfterStart());
    return now - timeSinceLastInterstitial >=
               static_cast<float>(BetweenInterstitials(interstitalCounter, config.between_interstitial)) &&
           now - timeSinceLastRewarded >= static_cast<float>(config.after_rewarded);
}

// Answers whether an interstitial is allowed now, not whether one is loaded. ShowInterstitial
// needs the two apart to tell a refusal from a missing ad.
bool HalvaneAds::ShouldShowinterstitial(const std::string& placement) {
    return adsSdkInitialized && !interstitialFetching && !DontShowAdsByPlacement(placement) &&
           CheckingInterstitalTimeIntervals();
}

// More than a query: when the loaded ad turns out to be blocked, it is dropped and a reload is
// started.
bool HalvaneAds::InterstitialReady() {
    if (!adsSdkInitialized || !AdMediation::IsInterstitialReady(_interstitialAdUnits)) return false;
    if (_isAdQualityEnabled && AdInternals().appharbr_interstitial_watch &&
        Engine::AdQuality::IsAdBlocked(_interstitialAdUnits)) {
        DropLoadedInterstitial();
        StartInterstitialLoadLoop();
        return false;
    }
    return true;
}

bool HalvaneAds::InterstitialAvailable(const std::string& placement) {
    return adsSdkInitialized && ShouldShowinterstitial(placement) && InterstitialReady();
}

// Like InterstitialReady, this can drop a blocked ad and start a reload. Interstitial time
// intervals do not apply to rewarded ads.
bool HalvaneAds::RewardedAvailable(const std::string& placement) {
    if (!adsSdkInitialized || rewardedFetching || DontShowAdsByPlacement(placement) ||
        !AdMediation::IsRewardedReady(_rewardedVideoAdUnits))
        return false;
    if (_isAdQualityEnabled && AdInternals().appharbr_rewarded_watch &&
        Engine::AdQuality::IsAdBlocked(_rewardedVideoAdUnits)) {
        DropLoadedRewarded();
        StartRewardedLoadLoop();
        return false;
    }
    return true;
}

bool HalvaneAds::ShowInterstitial(const std::string& placement, std::function<void()> onClose) {
    if (adsSdkInitialized && !HalvaneManager::noAds) {
        if (HalvaneRemoteConfig::adsConfig.disabel_interstitial) return false;
        if (ShouldShowinterstitial(placement)) {
            if (InterstitialReady()) {
                // Stored before the SDK is asked to show, so the close and display-failure events
                // find the callback and the placement.
                CloseInterstitialCallback = std::move(onClose);
                interstitial_placement = placement;
                SendPlaced("int_start", placement, placement);
                // The first interstitial ends the start wait for this run, and the stored flag
                // below ends the first-installation wait for later runs.
                _skipStartInterstitialAds = true;
                PlayerPrefs::SetInt(FIRST_INSTALLATION, 1);
                // The loaded ad is used up. No reload starts here; the close or display-failure
                // event does that.
                interstitialFetched = false;
                AdMediation::ShowInterstitial(_interstitialAdUnits, placement);
                // A first mark only: the displayed and closed events set it again, so after a
                // normal showing the interval runs from the close.
                timeSinceLastInterstitial = Now();
                interstitalCounter += 1;
                return true;
            }
            // Reported only when placement and timing allowed an ad but none was ready, so
            // refusals by the rules do not count as missing fill.
            SendPlaced("int_nofill", placement, placement);
        }
    }
    // Runs the callback of this refused call and leaves CloseInterstitialCallback alone, so an ad
    // already on screen keeps its own.
    InvokeCallback(onClose);
    return false;
}

// Either the ad is shown and the result follows from its close or display-failure event, or
// onResult gets false at once.
void HalvaneAds::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
    if (adsSdkInitialized && RewardedAvailable(placement)) {
        rewarded_placement = placement;
        rewardedShowing = true;
        SendPlaced("rew_start", placement, placement);
        ShowRewardedCallback = std::move(onResult);
        // Cleared for each showing, so a reward earned with the previous ad is not paid out again.
        rewarded = false;
        rewardedFetched = false;
        AdMediation::ShowRewarded(_rewardedVideoAdUnits, placement);
        timeSinceLastRewarded = Now();
        return;
    }
    InvokeCallback(onResult, false);
}

// Tells from the event name whether an ad was ready when the button appeared. The check may itself
// start a reload of a blocked ad.
void HalvaneAds::RewardedButtonActive(const std::string& placement) {
    SendPlaced(RewardedAvailable(placement) ? "rew_pre" : "rew_nofill", placement, placement);
}

void HalvaneAds::OnInterstitialLoadedEvent(const std::string&, const Engine::AdInfo& adInfo) {
    interstitialFetching = false;
    interstitialFetched = true;
    // With the count back at zero, the next load loop can start with a zero wait again if the
    // delay had not yet reached its bound.
    interstitialFetchCount = 0.0f;
    Send("int_loaded", HalvaneAdEvents::LoadedContext(adInfo), &adInfo);
    Send("waterfall_info_int_loaded", HalvaneAdEvents::WaterfallContext(adInfo.waterfallInfo));
}

// No new loop is started: the one that made the request is still running, and with both flags
// cleared its next wake-up tries again.
void HalvaneAds::OnInterstitialFailedEvent(const std::string&, const Engine::AdErrorInfo& errorInfo) {
    interstitialFetching = interstitialFetched = false;
    Send("int_not_loaded", HalvaneAdEvents::ErrorContextA(errorInfo.message, errorInfo.waterfallInfo));
    Send("waterfall_info_int_not_loaded", HalvaneAdEvents::WaterfallContext(errorInfo.waterfallInfo));
    interstitial_placement.clear();
}

void HalvaneAds::OnInterstitialDisplayedEvent(const std::string&, const Engine::AdInfo& adInfo) {
    timeSinceLastInterstitial = Now();
    SendPlaced("int_shown", interstitial_placement, interstitial_placement, &adInfo);
}

// For the caller a failed display ends like a close, so waiting game code continues.
void HalvaneAds::OnInterstitialFailedToDisplayEvent(const std::string&, const Engine::AdErrorInfo&,
                                                    const Engine::AdInfo&) {
    InvokeCallback(CloseInterstitialCallback);
    interstitialFetching = interstitialFetched = false;
    StartInterstitialLoadLoop();
}

void HalvaneAds::OnInterstitialDismissedEvent(const std::string&, const Engine::AdInfo& adInfo) {
    // The placement is read first: a callback that shows the next ad sets its own.
    const std::string placement = interstitial_placement;
    InvokeCallback(CloseInterstitialCallback);
    SendPlaced("int_closed", "", HalvaneAdEvents::AdContext(placement, adInfo), &adInfo);
    // The interval counts from the close, so the time spent watching the ad is not taken off the
    // wait.
    timeSinceLastInterstitial = Now();
    interstitialFetching = interstitialFetched = false;
    StartInterstitialLoadLoop();
}

void HalvaneAds::OnInterstitialRevenuePaidEvent(const std::string&, const Engine::AdInfo& adInfo) {
    SendPlaced("int_paid", interstitial_placement, HalvaneAdEvents::AdContext(interstitial_placement, adInfo), &adInfo);
    ReportAdRevenue(adInfo);
}

void HalvaneAds::OnInterstitialClickedEvent(const std::string&, const Engine::AdInfo& adInfo) {
    SendPlaced("int_clicked", "", HalvaneAdEvents::AdContext(interstitial_placement, adInfo), &adInfo);
}

void HalvaneAds::OnRewardedAdLoadedEvent(const std::string&, const Engine::AdInfo& adInfo) {
    rewardedFetching = false;
    rewardedFetched = true;
    rewardedFetchCount = 0.0f;
    Send("rew_loaded", HalvaneAdEvents::LoadedContext(adInfo), &adInfo);
    Send("waterfall_info_rew_loaded", HalvaneAdEvents::WaterfallContext(adInfo.waterfallInfo));
}

void HalvaneAds::OnRewardedAdFailedEvent(const std::string&, const Engine::AdErrorInfo& errorInfo) {
    rewardedFetching = rewardedFetched = false;
    Send("rew_not_loaded", HalvaneAdEvents::ErrorContextB(errorInfo.message, errorInfo.waterfallInfo));
    Send("waterfall_info_rew_not_loaded", HalvaneAdEvents::WaterfallContext(errorInfo.waterfallInfo));
    rewarded_placement.clear();
}

void HalvaneAds::OnRewardedAdReceivedRewardEvent(const std::string&, const Engine::AdInfo& adInfo) {
    // Only noted here; the caller learns the result when the ad closes.
    rewarded = true;
    SendPlaced("rew_shown", rewarded_placement, rewarded_placement, &adInfo);
}

void HalvaneAds::OnRewardedAdFailedToDisplayEvent(const std::string&, const Engine::AdErrorInfo&,
                                                  const Engine::AdInfo&) {
    // An ad that never appeared gives no reward, so the result is a fixed false.
    InvokeCallback(ShowRewardedCallback, false);
    rewardedFetched = rewardedShowing = false;
    StartRewardedLoadLoop();
}

void HalvaneAds::OnRewardedAdDismissedEvent(const std::string&, const Engine::AdInfo& adInfo) {
    const std::string placement = rewarded_placement;
    // Passes on whether the reward event came before the close; an ad closed early gives false.
    InvokeCallback(ShowRewardedCallback, rewarded);
    SendPlaced("rew_closed", "", HalvaneAdEvents::AdContext(placement, adInfo), &adInfo);
    const float now = Now();
    // A rewarded ad closed late enough ends the start wait. With after_start 60 and after_rewarded
    // 30, a close at 40 s gives 70 > 60 and the normal intervals take over; a close at 20 s gives
    // 50 and the start wait stays.
    if (now + static_cast<float>(HalvaneRemoteConfig::adsConfig.after_rewarded) > static_cast<float>(TimeAfterStart())) {
        _skipStartInterstitialAds = true;
        PlayerPrefs::SetInt(FIRST_INSTALLATION, 1);
    }
    timeSinceLastRewarded = now;
    rewardedShowing = false;
    StartRewardedLoadLoop();
}

void HalvaneAds::OnRewardedAdRevenuePaidEvent(const std::string&, const Engine::AdInfo& adInfo) {
    SendPlaced("rew_paid", rewarded_placement, HalvaneAdEvents::AdContext(rewarded_placement, adInfo), &adInfo);
    ReportAdRevenue(adInfo);
}

void HalvaneAds::OnRewardedAdClickedEvent(const std::string&, const Engine::AdInfo& adInfo) {
    SendPlaced("rew_clicked", "", HalvaneAdEvents::AdContext(rewarded_placement, adInfo), &adInfo);
}

void HalvaneAds::InitializeBanner() {
    if (!adsInstance) return;
    Engine::StartCoroutine(*adsInstance, adsInstance->BannerRoutine());
}

Engine::Routine HalvaneAds::BannerRoutine() {
    auto ready = [] { return HalvaneManager::initialized && MediationReady(); };
    if (!ready()) co_await Engine::WaitUntil(ready);
    co_await Engine::WaitForSecondsRealtime(5.0f);
    // Checked after the waits, because the no-ads state and the banner state may have changed
    // meanwhile.
    if (_bannerAdUnits.empty() || bannerShowing || HalvaneManager::noAds) co_return;

    auto& handlers = AdMediation::handlers();
    handlers.bannerLoaded = [](const std::string&, const Engine::AdInfo&) {};
    handlers.bannerLoadFailed = [](const std::string& unit, const Engine::AdErrorInfo& error) {
        OnBannerAdLoadFailedEvent(unit, error);
    };
    handlers.bannerClicked = [](const std::string& unit, const Engine::AdInfo& info) { OnBannerAdClickedEvent(unit, info); };
    handlers.bannerRevenuePaid = [](const std::string& unit, const Engine::AdInfo& info) {
        OnBannerAdRevenuePaidEvent(unit, info);
    };

    std::string slot;
    if (_isHeaderBiddingEnabled && !AdInternals().amazon_banner_id.empty()) {
        // The tablet slot is used only on a tablet and only if it is configured; otherwise the
        // phone slot is requested with the phone size, so slot and size match.
        const bool tablet = AdMediation::IsTablet() && !AdInternals().amazon_banner_tablet_id.empty();
        slot = tablet ? AdInternals().amazon_banner_tablet_id : AdInternals().amazon_banner_id;
        HeaderBidding::RequestBid(
            slot, tablet ? 728 : 320, tablet ? 90 : 50, false,
            [](const std::string& response) {
                Send("amazon_banner_loaded");
                AdMediation::SetBannerLocalExtraParameter(_bannerAdUnits, "amazon_ad_response", response);
                // The banner is created only after the bid has answered, with response or error
                // attached first, so that its load can use them.
                CreateBannerAd();
            },
            [](int32_t code, const std::string& message) {
                const std::string error = HalvaneAdEvents::BidErrorContext(code, message);
                Send("amazon_banner_error", error);
                AdMediation::SetBannerLocalExtraParameter(_bannerAdUnits, "amazon_ad_error", error);
                CreateBannerAd();
            });
    } else {
        CreateBannerAd();
    }
    // Sent once the set-up is under way; with a bid pending the banner itself may not exist yet.
    Send("banner_init");
}

void HalvaneAds::CreateBannerAd() {
    // Must be set before the ShowBanner call below, which would otherwise only queue the request
    // again.
    bannerInitialized = true;
    AdMediation::CreateBanner(_bannerAdUnits, "BottomCenter");
    AdMediation::SetBannerBackgroundColor(_bannerAdUnits, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (showBannerWhenReady) {
        ShowBanner();
        showBannerWhenReady = false;
        bannerShowing = true;
    }
}

// A call before the banner exists is remembered, not lost. Later calls do nothing under no-ads,
// when banners are switched off remotely or when one is already showing.
void HalvaneAds::ShowBanner() {
    if (!bannerInitialized) {
        showBannerWhenReady = true;
        return;
    }
    if (HalvaneManager::noAds || HalvaneRemoteConfig::adsConfig.disabel_banner || bannerShowing) return;
    AdMediation::ShowBanner(_bannerAdUnits);
    bannerShowing = true;
}

void HalvaneAds::HideBanner() {
    if (bannerInitialized && bannerShowing) {
        Send("banner_hide");
        AdMediation::HideBanner(_bannerAdUnits);
    }
    bannerShowing = false;
}

// Auto-refresh is touched only for a banner on screen; a call made earlier is ignored and not
// remembered.
void HalvaneAds::StopBannerAutoRefresh() {
    if (bannerInitialized && bannerShowing) AdMediation::StopBannerAutoRefresh(_bannerAdUnits);
}

void HalvaneAds::StartBannerAutoRefresh() {
    if (bannerInitialized && bannerShowing) AdMediation::StartBannerAutoRefresh(_bannerAdUnits);
}

void HalvaneAds::OnBannerAdLoadFailedEvent(const std::string&, const Engine::AdErrorInfo& errorInfo) {
    Send("banner_not_loaded", HalvaneAdEvents::ErrorContextA(errorInfo.message, errorInfo.waterfallInfo));
    Send("waterfall_info_banner_not_loaded", HalvaneAdEvents::WaterfallContext(errorInfo.waterfallInfo));
}

void HalvaneAds::OnBannerAdClickedEvent(const std::string&, const Engine::AdInfo& adInfo) {
    Send("banner_clicked", HalvaneAdEvents::BannerContext(adInfo), &adInfo);
}

// Banners have no displayed handler here, so the paid event also serves to report "banner_shown".
void HalvaneAds::OnBannerAdRevenuePaidEvent(const std::string&, const Engine::AdInfo& adInfo) {
    Send("banner_shown", "", &adInfo);
    Send("banner_paid", HalvaneAdEvents::BannerContext(adInfo), &adInfo);
    ReportAdRevenue(adInfo);
}

// The attribution service gets every paid impression passed in; the platform's ad revenue event is
// sent only when the setting asks for it.
void HalvaneAds::ReportAdRevenue(const Engine::AdInfo& adInfo) {
    SendAdRevenueToAttribution(adInfo);
    if (Internals().firebase_ads_events_enabled)
        HalvanePlatformManager::WrapperAdRevenue(adInfo.adFormat, adInfo.revenue, adInfo.networkName,
                                                 adInfo.adUnitIdentifier);
}

void HalvaneAds::SendAdRevenueToAttribution(const Engine::AdInfo& adInfo) {
    Engine::AttributionSdk::AdRevenue record;
    record.source = "applovin_max_sdk";
    record.revenue = adInfo.revenue;
    record.currency = "USD";
    record.network = adInfo.networkName;
    record.placement = adInfo.placement;
    // The impression count is set only for placements counted as rewarded or interstitial.
    // CountWatchedAds writes watchedAdsCounter before it returns true.
    if (CountWatchedAds(adInfo.placement)) record.impressionsCount = watchedAdsCounter;
    // A failure in the attribution SDK is logged and goes no further, so ReportAdRevenue can still
    // send the platform event.
    try {
        Engine::AttributionSdk::TrackAdRevenue(record);
    } catch (const std::exception& e) {
        Engine::Log::Error("Halvane", std::string("Attribution ad revenue failed: ") + e.what());
    }
}

// The ad kind is told from the placement's name alone. "rewarded" is looked for first, so
// "Rewarded_Interstitial" counts as rewarded; a name with neither word is not counted.
bool HalvaneAds::CountWatchedAds(const std::string& placement) {
    if (placement.empty()) return false;
    if (FindAdsWatchedCounter("rewarded", placement)) {
        watchedAdsCounter = IncreaseWatchedAdsCounter(WATCHED_REWARDED_AD_COUNTER);
        return true;
    }
    if (FindAdsWatchedCounter("interstitial", placement)) {
        watchedAdsCounter = IncreaseWatchedAdsCounter(WATCHED_INTERSTITIAL_AD_COUNTER);
        return true;
    }
    return false;
}

// Finds the keyword anywhere in the text, ignoring case: "rewarded" matches "Shop_REWARDED_x2".
bool HalvaneAds::FindAdsWatchedCounter(const std::string& keyword, const std::string& data) {
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    return lower(data).find(lower(keyword)) != std::string::npos;
}

// The count lives in PlayerPrefs and goes on across launches. It is saved on each call, so a crash
// soon after an ad does not lose it.
int32_t HalvaneAds::IncreaseWatchedAdsCounter(const std::string& counterName) {
    const int32_t count = PlayerPrefs::GetInt(counterName, 0) + 1;
    PlayerPrefs::SetInt(counterName, count);
    PlayerPrefs::Save();
    return count;
}

// Returns the static state to its start values. A new static field must be added here too, or it
// carries over between tests. Stored PlayerPrefs values and handlers registered with the SDKs are
// not touched.
void HalvaneAds::ResetForTests() {
    adsInstance.Reset();
    adsSdkInitialized = false;
    gameStartTime = timeSinceLastInterstitial = timeSinceLastRewarded = 0.0f;
    _bannerAdUnits.clear();
    _interstitialAdUnits.clear();
    _rewardedVideoAdUnits.clear();
    betweenInterstitialArray.reset();
    showBannerWhenReady = bannerInitialized = bannerShowing = false;
    _isHeaderBiddingEnabled = _isAdQualityEnabled = _isAdQualityInitialized = false;
    watchedAdsCounter = 0;
    interstitialFetching = interstitialFetched = _skipStartInterstitialAds = false;
    fetchInterstitialDelay = fetchRewardDelay = 0.0f;
    timeBetweenFetch = 35.0f;
    interstitialFetchCount = rewardedFetchCount = 0.0f;
    interstitalCounter = 0;
    CloseInterstitialCallback = nullptr;
    ShowRewardedCallback = nullptr;
    rewarded = rewardedFetching = rewardedFetched = rewardedShowing = false;
    interstitial_placement.clear();
    rewarded_placement.clear();
}

}  // namespace HalvaneSpace
