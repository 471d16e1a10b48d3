#pragma once

#include "game/ui/core/UIPopup.h"

// The level selection popup. Filled in by its own issue.
class UILevelSelectPopup : public UIPopup {};
