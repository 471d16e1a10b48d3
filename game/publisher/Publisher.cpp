/*
 * Forwards each advertising call to Halvane, moving callbacks along rather than copying them. Only
 * the two CanShow checks consult the stored no-ads flag: when it is set they answer false without
 * asking about availability. The Show and Available calls pass straight through, so a caller that
 * must respect the flag asks CanShow first.
 */
#include "game/publisher/Publisher.h"

#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneManager.h"

#include <utility>

bool Publisher::NoAds() { return HalvaneSpace::HalvaneManager::noAds; }

bool Publisher::ShowInterstitial(const std::string& placement) { return Halvane::ShowInterstitial(placement); }

bool Publisher::ShowInterstitial(const std::string& placement, std::function<void()> onClose) {
    return Halvane::ShowInterstitial(placement, std::move(onClose));
}

bool Publisher::InterstitialAvailable(const std::string& placement) {
    return Halvane::InterstitialAvailable(placement);
}

bool Publisher::RewardedAvailable(const std::string& placement) { return Halvane::RewardedAvailable(placement); }

void Publisher::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
    Halvane::ShowRewarded(placement, std::move(onResult));
}

bool Publisher::CanShowInterstitial(const std::string& id) { return !NoAds() && InterstitialAvailable(id); }

bool Publisher::CanShowRewarded(const std::string& id) { return !NoAds() && RewardedAvailable(id); }
