#pragma once

#include "engine/core/Color.h"
#include "engine/platform/AdInfo.h"
#include "engine/platform/NativeSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Stand-in of the ad-mediation SDK (the banner part; interstitials and rewarded ads come with their
// own calls). Timings and answers come from NativeSettings "ads"; every call is recorded with the
// native bridge's calls under the class "AdMediation". Callbacks reach the game through SdkCallbacks.
//
//   InitializeSdk       "initialised" ads.initSeconds of real time later (IsInitialized, the handler)
//   CreateBanner        loads ads.banner.loadSeconds later: a seeded draw below ads.banner.fill loads
//                       it, else the load fails with "No fill" and a waterfall of failed networks and
//                       is tried again ads.banner.refreshSeconds later
//   LoadInterstitial    answers ads.interstitial.loadSeconds later: a draw below ads.interstitial.fill
//   / LoadRewarded      loads it ("cr-<n>"), else "No fill" with every network "FailedToLoad"
//   Show...             a draw below displayFailRate fails the show next frame; otherwise displayed next
//                       frame, paid right after, (rewarded: reward granted unless a draw against
//                       rewardRate fails) and hidden ads.showSeconds of real time later; no input awaited
//   a loaded and shown banner with its auto-refresh on is paid (ads.revenue) at once and then every
//   ads.banner.refreshSeconds
class AdMediation {
public:
    static constexpr const char* Sdk = "AdMediation";

    struct Handlers {
        std::function<void()> sdkInitialized;
        std::function<void(const std::string& unit, const AdInfo&)> bannerLoaded;
        std::function<void(const std::string& unit, const AdErrorInfo&)> bannerLoadFailed;
        std::function<void(const std::string& unit, const AdInfo&)> bannerClicked;
        std::function<void(const std::string& unit, const AdInfo&)> bannerRevenuePaid;

        struct FullScreen {
            std::function<void(const std::string& unit, const AdInfo&)> loaded;
            std::function<void(const std::string& unit, const AdErrorInfo&)> loadFailed;
            std::function<void(const std::string& unit, const AdInfo&)> displayed;
            std::function<void(const std::string& unit, const AdErrorInfo&, const AdInfo&)> displayFailed;
            std::function<void(const std::string& unit, const AdInfo&)> hidden;
            std::function<void(const std::string& unit, const AdInfo&)> revenuePaid;
            std::function<void(const std::string& unit, const AdInfo&)> clicked;
            std::function<void(const std::string& unit, const AdInfo&)> rewardReceived;  // rewarded only
        };
        FullScreen interstitial;
        FullScreen rewarded;
    };
    // Set by the game; an empty handler is skipped.
    static Handlers& handlers();

    // The key goes to the record as a secret.
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();
    static void SetVerboseLogging(bool verbose);
    static void ShowMediationDebugger();
    static std::vector<NativeSettings::MediatedNetwork> GetAvailableMediatedNetworks();
    // The device profile's tablet flag.
    static bool IsTablet();

    static void CreateBanner(const std::string& unit, const std::string& position);
    static void SetBannerBackgroundColor(const std::string& unit, const Color& color);
    static void SetBannerLocalExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    static void ShowBanner(const std::string& unit);
    static void HideBanner(const std::string& unit);
    static void StartBannerAutoRefresh(const std::string& unit);
    static void StopBannerAutoRefresh(const std::string& unit);

    // Header-bidding answers attached to the full-screen units (recorded only).
    static void SetInterstitialLocalExtraParameter(const std::string& unit, const std::string& key,
                                                   const std::string& value);
    static void SetRewardedAdLocalExtraParameter(const std::string& unit, const std::string& key,
                                                 const std::string& value);

    static void LoadInterstitial(const std::string& unit);
    static bool IsInterstitialReady(const std::string& unit);
    static void ShowInterstitial(const std::string& unit, const std::string& placement);
    static void LoadRewarded(const std::string& unit);
    static bool IsRewardedReady(const std::string& unit);
    static void ShowRewarded(const std::string& unit, const std::string& placement);

    // The consent flow's placement of the user, from ads.consentRegion.
    enum class ConsentFlowUserGeography { Unknown, Gdpr, Other };
    static ConsentFlowUserGeography GetConsentFlowUserGeography();
    // The SDK's own consent screen for a user it already knows; completion comes next frame.
    static void ShowCmpForExistingUser(std::function<void()> onCompleted);
    static void SetHasUserConsent(bool consent);
    // What SetHasUserConsent last told it (none before).
    static std::optional<bool> hasUserConsent();

    // For tests: the player taps the banner (delivered next frame).
    static void ClickBanner();
    static bool bannerCreated();
    static bool bannerShown();
    static bool bannerLoaded();
    // The ad information the stand-in reports for a unit and format.
    static AdInfo MakeAdInfo(const std::string& unit, const std::string& format);

    // Called by NativeBridge::Configure: no SDK state, no handlers.
    static void Reset();
};

}  // namespace Engine
