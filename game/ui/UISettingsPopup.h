#pragma once

#include "game/ui/core/UIPopup.h"

// The settings popup. Filled in by its own issue.
class UISettingsPopup : public UIPopup {};
