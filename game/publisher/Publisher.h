#pragma once

#include <functional>
#include <string>

// The game's thin wrapper over the services' advertising calls, with the stored no-ads setting
// folded into the two "can show" questions.
class Publisher {
public:
    static bool NoAds();
    static bool ShowInterstitial(const std::string& placement);
    // Whether an interstitial is shown; the services call onClose as their contract says.
    static bool ShowInterstitial(const std::string& placement, std::function<void()> onClose);
    static bool InterstitialAvailable(const std::string& placement);
    static bool RewardedAvailable(const std::string& placement);
    static void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);
    static bool CanShowInterstitial(const std::string& id);
    static bool CanShowRewarded(const std::string& id);
};
