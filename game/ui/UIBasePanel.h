#pragma once

#include "engine/scene/Object.h"
#include "game/ui/UILevelXpBar.h"
#include "game/ui/core/UIPanel.h"

// The base scene's HUD panel. Its contents are filled in by their own issue.
class UIBasePanel : public UIPanel {
public:
    Engine::Ref<UILevelXpBar> levelXpBar;
};
