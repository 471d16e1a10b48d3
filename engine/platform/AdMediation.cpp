#include "engine/platform/AdMediation.h"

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
    return "AdLoadNotAttempted";
}

namespace {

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
    bool paying = false;
    int64_t impressions = 0;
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

WaterfallInfo Waterfall(bool loaded) {
    WaterfallInfo waterfall;
    waterfall.name = "Default Waterfall";
    int64_t latency = 0;
    for (size_t i = 0; i < Settings().networks.size(); ++i) {
        MediatedNetworkResponse response;
        response.mediatedNetwork = Settings().networks[i].name;
        response.latencyMillis = 120 + 10 * static_cast<int64_t>(i);
        latency += response.latencyMillis;
        response.adLoadState = loaded && i == 0 ? AdLoadState::AdLoaded : AdLoadState::FailedToLoad;
        if (!loaded) response.error = MediatedNetworkError{"NoFill", "No fill"};
        waterfall.networkResponses.push_back(response);
        if (loaded) break;
    }
    waterfall.latencyMillis = latency;
    return waterfall;
}

void PayImpression(uint64_t generation);

void StartPaying() {
    State& s = S();
    if (s.paying || !s.loaded || !s.shown || !s.autoRefresh) return;
    s.paying = true;
    const uint64_t generation = s.generation;
    SdkCallbacks::PostNow("AdMediation.OnBannerAdRevenuePaidEvent", [generation] { PayImpression(generation); });
}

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
    ++s.impressions;
    if (s.handlers.bannerRevenuePaid)
        s.handlers.bannerRevenuePaid(s.bannerUnit, AdMediation::MakeAdInfo(s.bannerUnit, "BANNER"));
}

void LoadBanner(double delay) {
    SdkCallbacks::Post("AdMediation.OnBannerAdLoadedEvent", Now() + delay, [] {
        State& s = S();
        if (!s.created) return;
        const double draw = static_cast<double>(NativeBridge::Draw()) / 4294967296.0;
        if (draw < Settings().banner.fill) {
            s.loaded = true;
            if (s.handlers.bannerLoaded) s.handlers.bannerLoaded(s.bannerUnit, AdMediation::MakeAdInfo(s.bannerUnit, "BANNER"));
            StartPaying();
            return;
        }
        LoadBanner(Settings().banner.refreshSeconds);
        AdErrorInfo error;
        error.code = 204;
        error.message = "No fill";
        error.waterfallInfo = Waterfall(false);
        if (s.handlers.bannerLoadFailed) s.handlers.bannerLoadFailed(s.bannerUnit, error);
    });
}

}  // namespace

AdMediation::Handlers& AdMediation::handlers() { return S().handlers; }

void AdMediation::SetSdkKey(const std::string& key) { Record("SetSdkKey", {NativeArg::Secret(key)}); }

void AdMediation::InitializeSdk() {
    Record("InitializeSdk");
    if (S().initializing || S().initialized) return;
    S().initializing = true;
    SdkCallbacks::Post("AdMediation.OnSdkInitializedEvent", Now() + Settings().initSeconds, [] {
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
    if (s.created) return;
    s.created = true;
    s.bannerUnit = unit;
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

void AdMediation::Reset() { S() = State{}; }

}  // namespace Engine
