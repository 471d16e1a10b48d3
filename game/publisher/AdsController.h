#pragma once

#include <string>

// The game's advertising gate.
class AdsController {
public:
    // Set by the battle scene when a battle ends; consumed by the next base start.
    static inline bool afterCombatInterstitialPending = false;

    // Filled in by its own issue.
    static void Init() {}
    // Filled in by its own issue.
    static void TryToShowInterstitial(const std::string& id);
    // Filled in by its own issue.
    static void IncreaseGathers();

    static void ResetForTests() { afterCombatInterstitialPending = false; }
};
