#pragma once

#include "game/ui/core/UIPopup.h"

// The popup asking whether to leave the game. Filled in by its own issue.
class UIExitPopup : public UIPopup {};
