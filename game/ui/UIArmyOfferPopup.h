#pragma once

#include "engine/core/Event.h"
#include "game/ui/core/UIPopup.h"

// The rewarded offer that fills the army. Filled in by its own issue.
class UIArmyOfferPopup : public UIPopup {
public:
    // Raised when the offer's reward was granted: every barracks recruits up to its capacity.
    static inline Engine::Event<> onSkipToFullArmyRewarded;
};
