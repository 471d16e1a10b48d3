#pragma once

#include <functional>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/core/UIPanel.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The panel shown when the player level rose: one cell per building the level unlocks, then one
// per building it upgrades. The level clock stands while it is open.
class UILevelUpPanel : public UIPanel {
public:
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Transform> unlockLayout;
    Engine::TemplateRef unlockCellPrefab;
    Engine::Ref<Engine::GameObject> maxLevelState;
    Engine::Ref<Engine::GameObject> defaultState;

    static void RegisterFields(Engine::TypeBinding<UILevelUpPanel>& b);

    // Without a panel in the scene the close action runs at once, so play still begins.
    static void OpenPanel(std::function<void()> onClose);
    void Show(bool animate) override;
    void OnContinue();

private:
    void Build();
};
