#pragma once

#include "game/ui/core/UIPopup.h"

// The popup asking the player to rate the game. Filled in by its own issue.
class UIRateUsPopup : public UIPopup {};
