/*
 * Gives the game one static entry point to the publisher services and passes nearly every call
 * straight on. Events and state go to the manager, ads to the ads class, and the rating and
 * consent popups to their own classes. The few decisions made here are the switch for custom
 * events and the no-ads test for interstitials. It holds no state beyond one shared info view, so
 * what it returns reflects the services at the time of the call.
 */
#include "game/publisher/Halvane.h"

#include "game/publisher/GdprPopup.h"
#include "game/publisher/HalvaneAds.h"
#include "game/publisher/HalvaneDebug.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvanePlatformManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "game/publisher/HalvaneServerManager.h"

using HalvaneSpace::HalvaneAds;
using HalvaneSpace::HalvaneManager;

const HalvaneSpace::HalvaneInfo& Halvane::info() {
    // Made at the first call and shared afterwards; the language guarantees a single construction
    // even with several threads.
    static const HalvaneSpace::HalvaneInfo view;
    return view;
}

bool Halvane::initialized() { return HalvaneManager::initialized; }
// Returned by reference to the manager's own string, so a caller that needs a fixed value has to
// copy it.
const std::string& Halvane::appVersion() { return HalvaneManager::appVersion; }
const HalvaneSpace::RemoteGameConfig& Halvane::remoteConfig() { return HalvaneManager::remoteConfig; }
bool Halvane::noAds() { return HalvaneManager::noAds; }

void Halvane::Init() { HalvaneManager::Init(); }

void Halvane::SendEvent(const std::string& name, const std::string& context) {
    // The remote setting drops custom events silently: the caller gets no sign that nothing was
    // sent.
    if (HalvaneSpace::HalvaneRemoteConfig::gameInternalSettings.events_disable_custom) return;
    HalvaneManager::SendEvent(name, context);
}

void Halvane::SendEvent(const std::string& name, int level, int stage, const std::string& context) {
    // Tested here too, because this overload goes directly to the manager and not through the one
    // above.
    if (HalvaneSpace::HalvaneRemoteConfig::gameInternalSettings.events_disable_custom) return;
    HalvaneManager::SendEvent(name, level, stage, context);
}

// Level, stage, currency and progression events do not test events_disable_custom here, so
// switching off custom events leaves these calls in place.
void Halvane::LevelStart(int level, const std::string& context) { HalvaneManager::LevelStart(level, context); }
void Halvane::LevelComplete(int level, const std::string& context) { HalvaneManager::LevelComplete(level, context); }
void Halvane::LevelFail(int level, const std::string& context) { HalvaneManager::LevelFail(level, context); }
void Halvane::StageStart(int level, int stage, const std::string& context) {
    HalvaneManager::StageStart(level, stage, context);
}
void Halvane::StageComplete(int level, int stage, const std::string& context) {
    HalvaneManager::StageComplete(level, stage, context);
}
void Halvane::StageFail(int level, int stage, const std::string& context) {
    HalvaneManager::StageFail(level, stage, context);
}
void Halvane::SoftIncome(int amount, int total, const std::string& place) {
    HalvaneManager::SoftIncome(amount, total, place);
}
void Halvane::SoftOutcome(int amount, int total, const std::string& place) {
    HalvaneManager::SoftOutcome(amount, total, place);
}
void Halvane::HardIncome(int amount, int total, const std::string& place) {
    HalvaneManager::HardIncome(amount, total, place);
}
void Halvane::HardOutcome(int amount, int total, const std::string& place) {
    HalvaneManager::HardOutcome(amount, total, place);
}
void Halvane::ProgressionStart(const std::string& world, const std::string& stage, int seq) {
    HalvaneManager::ProgressionStart(world, stage, seq);
}
void Halvane::ProgressionCompleted(const std::string& world, const std::string& stage, int seq, int duration) {
    HalvaneManager::ProgressionCompleted(world, stage, seq, duration);
}
void Halvane::ProgressionFailed(const std::string& world, const std::string& stage, int seq) {
    HalvaneManager::ProgressionFailed(world, stage, seq);
}
void Halvane::SendEventPromoShow(const std::string& promoTargetAppName, const std::string& placement) {
    HalvaneManager::SendEventPromoShow(promoTargetAppName, placement);
}
void Halvane::SendEventPromoClick(const std::string& promoTargetAppName, const std::string& placement) {
    HalvaneManager::SendEventPromoClick(promoTargetAppName, placement);
}
void Halvane::LogGameLoadTime() { HalvaneManager::LogGameLoadTime(); }
bool Halvane::debug() { return HalvaneSpace::HalvaneRemoteConfig::debug; }
const std::string& Halvane::NimbrelSchema() { return HalvaneManager::NimbrelSchema; }
const std::string& Halvane::NimbrelHost() { return HalvaneManager::NimbrelHost; }
const std::string& Halvane::NimbrelPort() { return HalvaneManager::NimbrelPort; }
const std::string& Halvane::NimbrelKey() { return HalvaneManager::NimbrelKey; }

void Halvane::ShowRatePopup() { HalvaneSpace::HalvanePlatformManager::showRatePopup(); }

void Halvane::ShowGDPRPopup() { HalvaneSpace::GdprPopup::ShowPopup(); }

void Halvane::LogException(const std::string& exception, const std::string& stackTrace) {
    // Reports an exception the game caught itself through the same callback that takes log
    // messages, marked with the exception type.
    HalvaneSpace::HalvaneDebug::LogCallback(exception, stackTrace, Engine::LogType::Exception);
}

Engine::Task<int32_t> Halvane::GetServerTime() {
    // The result is a task, so the time is not available on return; the caller has to wait for it.
    return HalvaneSpace::HalvaneServerManager::GetServerTime();
}

void Halvane::CrashReportCustomKey(const std::string& key, const std::string& value) {
    HalvaneManager::CrashReportCustomKey(key, value);
}

void Halvane::ShowBanner() {
    // Goes to the manager directly and so does not pass the custom event switch in SendEvent. It
    // is sent before the banner is requested and therefore marks the request, not a banner on
    // screen.
    HalvaneManager::SendEventAfterInit("banner_start", "");
    HalvaneAds::ShowBanner();
}

void Halvane::HideBanner() { HalvaneAds::HideBanner(); }
void Halvane::StopBannerAutoRefresh() { HalvaneAds::StopBannerAutoRefresh(); }
void Halvane::StartBannerAutoRefresh() { HalvaneAds::StartBannerAutoRefresh(); }

bool Halvane::InterstitialAvailable(const std::string& placement) {
    // With no-ads set, the placement is not even asked about.
    return !HalvaneManager::noAds && HalvaneAds::InterstitialAvailable(placement);
}

// The null pointer becomes an empty function, which the other overload tests before calling.
bool Halvane::ShowInterstitial(const std::string& placement) { return ShowInterstitial(placement, nullptr); }

bool Halvane::ShowInterstitial(const std::string& placement, std::function<void()> onClose) {
    if (HalvaneManager::noAds) {
        // The close callback still runs, at once and before the return, so a game flow waiting for
        // the ad's end continues. False tells the caller that no ad was shown. The test matters
        // because calling an empty std::function throws.
        if (onClose) onClose();
        return false;
    }
    return HalvaneAds::ShowInterstitial(placement, std::move(onClose));
}

// Rewarded ads do not look at noAds in this class; only the interstitial calls do, so a player
// without ads can still be offered a reward.
bool Halvane::RewardedAvailable(const std::string& placement) { return HalvaneAds::RewardedAvailable(placement); }

void Halvane::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
    // The callback is moved on, so the parameter must not be used after this call.
    HalvaneAds::ShowRewarded(placement, std::move(onResult));
}

void Halvane::RewardedButtonActive(const std::string& placement) { HalvaneAds::RewardedButtonActive(placement); }
