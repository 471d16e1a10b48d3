#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/ui/UILevelXpBar.h"

// The base scene's HUD panel. Filled in by its own issue.
class UIBasePanel : public Engine::Component {
public:
    Engine::Ref<UILevelXpBar> levelXpBar;
};
