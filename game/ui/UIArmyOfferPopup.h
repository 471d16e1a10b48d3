#pragma once

#include "game/ui/core/UIPopup.h"

// The rewarded offer that fills the army. Filled in by its own issue.
class UIArmyOfferPopup : public UIPopup {};
