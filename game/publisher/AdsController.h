#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/time/Tween.h"

// The game's advertising gate: whether an interstitial may be asked for now, the visible countdown
// before it, the gather counter, the scene-start packs and banner, and rewarded requests.
class AdsController {
public:
    // Countdown progress from 1 to 0.
    static Engine::Event<float> OnInterstitialProgress;
    // The interstitial's end callback handed to the services.
    static Engine::Event<> OnInterstitialEnded;
    // Raised by the rewarded offers after a rewarded ad (placement, success).
    static Engine::Event<std::string, bool> OnRewardedFinished;

    // Set by the battle scene when a battle ends; consumed by the next base start.
    static inline bool afterCombatInterstitialPending = false;
    // The running countdown, or none.
    static Engine::Tween interstitialDelay;

    // Once per run; later calls do nothing.
    static void Init();
    static void OnGameStart();
    static void TryToShowInterstitial(const std::string& id);
    static void ShowInterstitial(const std::string& id);
    static void IncreaseGathers();
    static void ShowRewarded(const std::string& id, std::function<void(bool)> callback);
    static void OnAdFinished(const std::string& id, bool success) {
        (void)id;
        (void)success;
    }

    static bool initialized() { return _initialized; }
    static int gatherAction() { return _gatherAction; }
    static bool CountdownRunning() { return interstitialDelay.IsActive(); }

    static void ResetForTests();

private:
    static void UpdateInterstitialProgress(float progress);
    static void CheckUI();

    static bool _initialized;
    static int _gatherAction;
};
