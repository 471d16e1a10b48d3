/*
 * Simulates an ad-mediation SDK: fills, display failures and rewards are decided by random draws
 * against rates from the settings. Public calls are mostly recorded through NativeBridge, then
 * change one shared State and post callbacks through SdkCallbacks, which run the game's handlers.
 * A banner earns repeated impressions while it is loaded, shown and auto-refreshing. Interstitial
 * and rewarded ads share one load and show path, and each load allows one show.
 */
#include "engine/platform/AdMediation.h"

#include "engine/platform/AdQuality.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/SdkCallbacks.h"
#include "engine/platform/SystemInfo.h"
#include "engine/time/Time.h"

#include <cstdint>

namespace Engine {

const char* AdLoadStateName(AdLoadState state) {
    switch (state) {
        case AdLoadState::AdLoadNotAttempted: return "AdLoadNotAttempted";
        case AdLoadState::AdLoaded: return "AdLoaded";
        case AdLoadState::FailedToLoad: return "FailedToLoad";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "AdLoadNotAttempted";
}

namespace {

// Everything the simulation remembers, kept in one struct so that Reset can clear it with a single
// assignment.
struct State {
    AdMediation::Handlers handlers;
    bool initializing = false;
    bool initialized = false;
    std::string bannerUnit;
    bool created = false;
    bool loaded = false;
    bool shown = false;
    bool autoRefresh = true;
    // Bumped whenever the paid impressions must stop: pending ones of an older generation do nothing.
    uint64_t generation = 0;
    // True while a chain of impressions is running; it keeps StartPaying from starting a second
    // one, which would double the revenue.
    bool paying = false;
    int64_t impressions = 0;
    struct FullScreen {
        std::string unit;
        bool loading = false;
        bool loaded = false;
        int64_t creatives = 0;
        AdInfo info;
    };
    FullScreen interstitial;
    FullScreen rewarded;
    // Empty until the game answers, so "never set" stays distinct from a refusal.
    std::optional<bool> hasUserConsent;
};

State& S() {
    static State state;
    return state;
}

const NativeSettings::Ads& Settings() { return NativeBridge::settings().ads; }

void Record(const std::string& member, const std::vector<NativeArg>& args = {}) {
    NativeBridge::RecordSdkCall(AdMediation::Sdk, member, args);
}

double Now() { return Time::realtimeSinceStartupAsDouble(); }

// Dividing by 2^32 maps an unsigned 32-bit draw to 0 up to but not including 1. With the `<` tests
// below, a rate of 1 therefore always succeeds and a rate of 0 never does.
double Draw() { return static_cast<double>(NativeBridge::Draw()) / 4294967296.0; }

// Builds the list of networks asked. With three networks, a failed load lists all three at 120,
// 130 and 140 ms, 390 in total, each with the error. A successful one lists just the first, at 120
// ms. Without networks the list is empty and the latency 0.
WaterfallInfo Waterfall(bool loaded, const char* errorCode = "NoFill") {
    WaterfallInfo waterfall;
    waterfall.name = "Default Waterfall";
    int64_t latency = 0;
    for (size_t i = 0; i < Settings().networks.size(); ++i) {
        MediatedNetworkResponse response;
        response.mediatedNetwork = Settings().networks[i].name;
        response.latencyMillis = 120 + 10 * static_cast<int64_t>(i);
        latency += response.latencyMillis;
        response.adLoadState = loaded && i == 0 ? AdLoadState::AdLoaded : AdLoadState::FailedToLoad;
        if (!loaded) response.error = MediatedNetworkError{errorCode, "No fill"};
        waterfall.networkResponses.push_back(response);
        if (loaded) break;
    }
    waterfall.latencyMillis = latency;
    return waterfall;
}

void PayImpression(uint64_t generation);

// Called whenever one of the conditions may have become true, so load, show and auto-refresh can
// come in any order. The last one to be met starts the chain, and its first impression is posted
// without delay.
void StartPaying() {
    State& s = S();
    if (s.paying || !s.loaded || !s.shown || !s.autoRefresh) return;
    s.paying = true;
    const uint64_t generation = s.generation;
    SdkCallbacks::PostNow("AdMediation.OnBannerAdRevenuePaidEvent", [generation] { PayImpression(generation); });
}

// Posted callbacks are not withdrawn; they are made stale. If generation 3 becomes 4 here, a
// pending impression carrying 3 returns at once, and a later StartPaying begins a new chain with
// 4.
void StopPaying() {
    S().paying = false;
    ++S().generation;
}

void PayImpression(uint64_t generation) {
    State& s = S();
    if (generation != s.generation) return;
    // The next impression is booked first, so a throwing handler does not stop the banner's revenue.
    SdkCallbacks::Post("AdMediation.OnBannerAdRevenuePaidEvent", Now() + Settings().banner.refreshSeconds,
                       [generation] { PayImpression(generation); });
    // Counted before MakeAdInfo reads it, so the first paid impression carries "creative-1", while
    // the load before it reported "creative-0".
    ++s.impressions;
    if (s.handlers.bannerRevenuePaid)
        s.handlers.bannerRevenuePaid(s.bannerUnit, AdMediation::MakeAdInfo(s.bannerUnit, "BANNER"));
}

// Keeps trying until a draw fills: the first attempt waits for the caller's delay, later ones for
// the refresh interval. After a fill no further load is booked.
void LoadBanner(double delay) {
    SdkCallbacks::Post("AdMediation.OnBannerAdLoadedEvent", Now() + delay, [] {
        State& s = S();
        // State may have been reset while the callback waited; without a created banner the retry
        // chain ends here.
        if (!s.created) return;
        if (Draw() < Settings().banner.fill) {
            s.loaded = true;
            if (s.handlers.bannerLoaded) s.handlers.bannerLoaded(s.bannerUnit, AdMediation::MakeAdInfo(s.bannerUnit, "BANNER"));
            // Runs after the handler, which may itself have called ShowBanner; the paying flag
            // then makes this call do nothing.
            StartPaying();
            return;
        }
        // Booked before the failure handler runs, so an exception there does not end the retries.
        LoadBanner(Settings().banner.refreshSeconds);
        AdErrorInfo error;
        error.code = 204;
        error.message = "No fill";
        error.waterfallInfo = Waterfall(false);
        if (s.handlers.bannerLoadFailed) s.handlers.bannerLoadFailed(s.bannerUnit, error);
    });
}

// What differs between the two full-screen formats, letting Load and Show serve both. The function
// pointers look up state, handlers and settings at each use instead of storing references.
struct Format {
    State::FullScreen& (*state)();
    AdMediation::Handlers::FullScreen& (*handlers)();
    const NativeSettings::FullScreen& (*settings)();
    const char* name;     // the ad format
    const char* event;    // the callbacks' prefix
    bool rewarded;
};

const Format& Interstitial() {
    // Static because posted callbacks hold a reference to it long after the posting function has
    // returned.
    static const Format f{[]() -> State::FullScreen& { return S().interstitial; },
                          []() -> AdMediation::Handlers::FullScreen& { return S().handlers.interstitial; },
                          []() -> const NativeSettings::FullScreen& { return Settings().interstitial; },
                          "INTER", "AdMediation.OnInterstitial", false};
    return f;
}

const Format& Rewarded() {
    static const Format f{[]() -> State::FullScreen& { return S().rewarded; },
                          []() -> AdMediation::Handlers::FullScreen& { return S().handlers.rewarded; },
                          []() -> const NativeSettings::FullScreen& { return Settings().rewarded; },
                          "REWARDED", "AdMediation.OnRewardedAd", true};
    return f;
}

// Joins prefix, middle and suffix: "AdMediation.OnInterstitial" with "Loaded" gives
// "AdMediation.OnInterstitialLoadedEvent".
std::string Event(const Format& f, const char* what) { return std::string(f.event) + what + "Event"; }

// Starts a load unless one is already running for this format, in which case the request is
// ignored even for another unit. Unlike a banner, a failed load is not retried here; the game has
// to ask again.
void Load(const Format& f, const std::string& unit) {
    State::FullScreen& ad = f.state();
    // A loaded ad asked to load again is replaced: the game drops ads the quality check blocked.
    if (ad.loading) return;
    // The old ad stops being ready at once, not when the new one arrives.
    ad.loaded = false;
    ad.loading = true;
    AdQuality::SetBlocked(unit, false);
    ad.unit = unit;
    SdkCallbacks::Post(Event(f, "Loaded"), Now() + f.settings().loadSeconds, [&f, unit] {
        State::FullScreen& ad = f.state();
        // Cleared before any handler runs, so a handler can call Load again straight away.
        ad.loading = false;
        if (Draw() < f.settings().fill) {
            ad.loaded = true;
            ad.info = AdMediation::MakeAdInfo(unit, f.name);
            // Replaces the banner-based identifier from MakeAdInfo with a count kept per format:
            // "cr-1", "cr-2" and so on.
            ad.info.creativeIdentifier = "cr-" + std::to_string(++ad.creatives);
            if (f.handlers().loaded) f.handlers().loaded(unit, ad.info);
            return;
        }
        AdErrorInfo error;
        error.code = 204;
        error.message = "No fill";
        error.waterfallInfo = Waterfall(false, "NO_FILL");
        if (f.handlers().loadFailed) f.handlers().loadFailed(unit, error);
    });
}

void Show(const Format& f, const std::string& unit, const std::string& placement) {
    State::FullScreen& ad = f.state();
    // Without a ready ad for exactly this unit, nothing happens and no callback is posted.
    if (!ad.loaded || ad.unit != unit) return;
    // The ad is used up here, even if displaying it then fails, so each show needs a new load.
    ad.loaded = false;
    // Copied because a reload could overwrite the stored info before the callbacks below have run.
    AdInfo info = ad.info;
    info.placement = placement;
    if (Draw() < f.settings().displayFailRate) {
        SdkCallbacks::PostNow(Event(f, "AdFailedToDisplay"), [&f, unit, info] {
            AdErrorInfo error;
            error.code = -1;
            error.message = "Display failed";
            if (f.handlers().displayFailed) f.handlers().displayFailed(unit, error, info);
        });
        return;
    }
    // Decided before display and carried along by the callbacks. For an interstitial the `&&`
    // stops early, so no random number is consumed.
    const bool reward = f.rewarded && Draw() < f.settings().rewardRate;
    SdkCallbacks::PostNow(Event(f, "Displayed"), [&f, unit, info, reward] {
        if (f.handlers().displayed) f.handlers().displayed(unit, info);
        // Posted from inside the displayed callback, so revenue follows display. Revenue and
        // reward share one callback, which fixes their order.
        SdkCallbacks::PostNow(Event(f, "RevenuePaid"), [&f, unit, info, reward] {
            if (f.handlers().revenuePaid) f.handlers().revenuePaid(unit, info);
            if (reward && f.handlers().rewardReceived) f.handlers().rewardReceived(unit, info);
        });
        // The time on screen is measured from when the displayed callback runs, not from the call
        // to Show.
        SdkCallbacks::Post(Event(f, "Hidden"), Now() + Settings().showSeconds, [&f, unit, info] {
            if (f.handlers().hidden) f.handlers().hidden(unit, info);
        });
    });
}

}  // namespace

void AdMediation::LoadInterstitial(const std::string& unit) {
    Record("LoadInterstitial", {NativeArg(unit)});
    Load(Interstitial(), unit);
}

// Turns false as soon as the ad is shown or a new load starts.
bool AdMediation::IsInterstitialReady(const std::string& unit) {
    return S().interstitial.loaded && S().interstitial.unit == unit;
}

void AdMediation::ShowInterstitial(const std::string& unit, const std::string& placement) {
    Record("ShowInterstitial", {NativeArg(unit), NativeArg(placement)});
    Show(Interstitial(), unit, placement);
}

void AdMediation::LoadRewarded(const std::string& unit) {
    Record("LoadRewardedAd", {NativeArg(unit)});
    Load(Rewarded(), unit);
}

bool AdMediation::IsRewardedReady(const std::string& unit) { return S().rewarded.loaded && S().rewarded.unit == unit; }

void AdMediation::ShowRewarded(const std::string& unit, const std::string& placement) {
    Record("ShowRewardedAd", {NativeArg(unit), NativeArg(placement)});
    Show(Rewarded(), unit, placement);
}

AdMediation::Handlers& AdMediation::handlers() { return S().handlers; }

// The key is wrapped as a secret argument for the record and is not kept in State.
void AdMediation::SetSdkKey(const std::string& key) { Record("SetSdkKey", {NativeArg::Secret(key)}); }

void AdMediation::InitializeSdk() {
    Record("InitializeSdk");
    // Repeated calls are recorded but start nothing, so the initialized handler is posted once
    // until Reset.
    if (S().initializing || S().initialized) return;
    S().initializing = true;
    SdkCallbacks::Post("AdMediation.OnSdkInitializedEvent", Now() + Settings().initSeconds, [] {
        // Set before the handler, which can then already see IsInitialized return true.
        S().initialized = true;
        if (S().handlers.sdkInitialized) S().handlers.sdkInitialized();
    });
}

bool AdMediation::IsInitialized() { return S().initialized; }

void AdMediation::SetVerboseLogging(bool verbose) { Record("SetVerboseLogging", {NativeArg(verbose)}); }

void AdMediation::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

std::vector<NativeSettings::MediatedNetwork> AdMediation::GetAvailableMediatedNetworks() {
    Record("GetAvailableMediatedNetworks");
    return Settings().networks;
}

bool AdMediation::IsTablet() { return SystemInfo::isTablet(); }

void AdMediation::CreateBanner(const std::string& unit, const std::string& position) {
    Record("CreateBanner", {NativeArg(unit), NativeArg(position)});
    State& s = S();
    // There is a single banner: a second call is recorded, but the first unit stays in use.
    if (s.created) return;
    s.created = true;
    s.bannerUnit = unit;
    // Loading begins right away, but impressions wait until ShowBanner is called.
    LoadBanner(Settings().banner.loadSeconds);
}

void AdMediation::SetBannerBackgroundColor(const std::string& unit, const Color& color) {
    Record("SetBannerBackgroundColor", {NativeArg(unit), NativeArg(static_cast<double>(color.r)),
                                        NativeArg(static_cast<double>(color.g)), NativeArg(static_cast<double>(color.b)),
                                        NativeArg(static_cast<double>(color.a))});
}

void AdMediation::SetBannerLocalExtraParameter(const std::string& unit, const std::string& key,
                                               const std::string& value) {
    Record("SetBannerLocalExtraParameter", {NativeArg(unit), NativeArg(key), NativeArg(value)});
}

// May come before the banner has loaded; the flag is remembered and the load callback starts the
// impressions. The unit is only recorded.
void AdMediation::ShowBanner(const std::string& unit) {
    Record("ShowBanner", {NativeArg(unit)});
    S().shown = true;
    StartPaying();
}

void AdMediation::HideBanner(const std::string& unit) {
    Record("HideBanner", {NativeArg(unit)});
    S().shown = false;
    StopPaying();
}

void AdMediation::StartBannerAutoRefresh(const std::string& unit) {
    Record("StartBannerAutoRefresh", {NativeArg(unit)});
    S().autoRefresh = true;
    StartPaying();
}

// Ends the impressions but leaves the banner marked as shown, so turning auto-refresh on again
// resumes them without another ShowBanner.
void AdMediation::StopBannerAutoRefresh(const std::string& unit) {
    Record("StopBannerAutoRefresh", {NativeArg(unit)});
    S().autoRefresh = false;
    StopPaying();
}

void AdMediation::SetInterstitialLocalExtraParameter(const std::string& unit, const std::string& key,
                                                     const std::string& value) {
    Record("SetInterstitialLocalExtraParameter", {NativeArg(unit), NativeArg(key), NativeArg(value)});
}

void AdMediation::SetRewardedAdLocalExtraParameter(const std::string& unit, const std::string& key,
                                                   const std::string& value) {
    Record("SetRewardedAdLocalExtraParameter", {NativeArg(unit), NativeArg(key), NativeArg(value)});
}

// Simulates a tap. Whether the banner is loaded is checked when the callback runs, not when it is
// posted.
void AdMediation::ClickBanner() {
    SdkCallbacks::PostNow("AdMediation.OnBannerAdClickedEvent", [] {
        State& s = S();
        if (s.loaded && s.handlers.bannerClicked)
            s.handlers.bannerClicked(s.bannerUnit, MakeAdInfo(s.bannerUnit, "BANNER"));
    });
}

bool AdMediation::bannerCreated() { return S().created; }
bool AdMediation::bannerShown() { return S().shown; }
bool AdMediation::bannerLoaded() { return S().loaded; }

// Describes an ad as served by the first configured network: network "A" and format "BANNER" give
// the placement "A-BANNER". Without networks both names are empty. The `placement` field stays
// empty here; Show fills it in.
AdInfo AdMediation::MakeAdInfo(const std::string& unit, const std::string& format) {
    AdInfo info;
    const auto& networks = Settings().networks;
    info.networkName = networks.empty() ? "" : networks.front().name;
    info.networkPlacement = info.networkName.empty() ? "" : info.networkName + "-" + format;
    info.revenue = Settings().revenue;
    info.adUnitIdentifier = unit;
    info.creativeIdentifier = "creative-" + std::to_string(S().impressions);
    info.adFormat = format;
    info.waterfallInfo = Waterfall(true);
    return info;
}

AdMediation::ConsentFlowUserGeography AdMediation::GetConsentFlowUserGeography() {
    Record("GetConsentFlowUserGeography");
    return Settings().consentRegion == "gdpr" ? ConsentFlowUserGeography::Gdpr : ConsentFlowUserGeography::Other;
}

void AdMediation::ShowCmpForExistingUser(std::function<void()> onCompleted) {
    Record("ShowCmpForExistingUser");
    // No form appears; completion is reported through the callback queue, and an empty function is
    // accepted.
    SdkCallbacks::PostNow("consent flow", [onCompleted = std::move(onCompleted)] {
        if (onCompleted) onCompleted();
    });
}

void AdMediation::SetHasUserConsent(bool consent) {
    Record("SetHasUserConsent", {NativeArg(consent)});
    S().hasUserConsent = consent;
}

std::optional<bool> AdMediation::hasUserConsent() { return S().hasUserConsent; }

// Also drops the registered handlers, so they must be set again. The same object is assigned over,
// so references from handlers() stay valid.
void AdMediation::Reset() { S() = State{}; }

}  // namespace Engine
