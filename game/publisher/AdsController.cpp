#include "game/publisher/AdsController.h"

void AdsController::TryToShowInterstitial(const std::string& id) {
    // Filled in by its own issue.
    (void)id;
}

void AdsController::IncreaseGathers() {
    // Filled in by its own issue.
}
