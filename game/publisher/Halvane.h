#pragma once

#include "engine/time/Task.h"
#include "game/publisher/HalvaneInfo.h"
#include "game/publisher/RemoteGameConfig.h"

#include <cstdint>
#include <functional>
#include <string>

// The static facade through which the game reaches the publisher services.
class Halvane {
public:
    static const HalvaneSpace::HalvaneInfo& info();
    static bool initialized();
    static const std::string& appVersion();
    static const HalvaneSpace::RemoteGameConfig& remoteConfig();
    static bool noAds();
    static bool debug();
    static const std::string& NimbrelSchema();
    static const std::string& NimbrelHost();
    static const std::string& NimbrelPort();
    static const std::string& NimbrelKey();

    static void Init();

    // Custom events: nothing is sent while internals "events_disable_custom" is set.
    static void SendEvent(const std::string& name, const std::string& context);
    static void SendEvent(const std::string& name, int level, int stage, const std::string& context);
    static void LevelStart(int level, const std::string& context);
    static void LevelComplete(int level, const std::string& context);
    static void LevelFail(int level, const std::string& context);
    static void StageStart(int level, int stage, const std::string& context);
    static void StageComplete(int level, int stage, const std::string& context);
    static void StageFail(int level, int stage, const std::string& context);
    static void SoftIncome(int amount, int total, const std::string& place);
    static void SoftOutcome(int amount, int total, const std::string& place);
    static void HardIncome(int amount, int total, const std::string& place);
    static void HardOutcome(int amount, int total, const std::string& place);
    static void ProgressionStart(const std::string& world, const std::string& stage, int seq);
    static void ProgressionCompleted(const std::string& world, const std::string& stage, int seq, int duration);
    static void ProgressionFailed(const std::string& world, const std::string& stage, int seq);
    static void SendEventPromoShow(const std::string& promoTargetAppName, const std::string& placement);
    static void SendEventPromoClick(const std::string& promoTargetAppName, const std::string& placement);
    static void LogGameLoadTime();
    static void CrashReportCustomKey(const std::string& key, const std::string& value);
    // The backend's clock in Unix seconds, -1 when it cannot be had.
    static Engine::Task<int32_t> GetServerTime();
    static void ShowRatePopup();
    // The own consent popup (nothing in the game starts it).
    static void ShowGDPRPopup();
    // Reported as an exception through the log hook's batching.
    static void LogException(const std::string& exception, const std::string& stackTrace);

    // Queues "banner_start" until the services are initialized, then asks for the banner.
    static void ShowBanner();
    static void HideBanner();
    static void StopBannerAutoRefresh();
    static void StartBannerAutoRefresh();

    // Interstitials are refused under no-ads (a given onClose is called at once); rewarded ads are not.
    static bool InterstitialAvailable(const std::string& placement);
    static bool ShowInterstitial(const std::string& placement);
    // True: onClose runs once when the ad closes or fails to display. False: it has run already,
    // unless interstitials are switched off remotely.
    static bool ShowInterstitial(const std::string& placement, std::function<void()> onClose);
    static bool RewardedAvailable(const std::string& placement);
    // onResult runs exactly once, true only when the reward was granted.
    static void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);
    static void RewardedButtonActive(const std::string& placement);
};
