#pragma once

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/core/UIPanel.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The combat scene's HUD panel: the combat objective banner and the begin-battle button.
class UICombatPanel : public UIPanel {
public:
    static constexpr float ObjectiveDelaySeconds = 3.5f;
    static constexpr float ButtonToggleSeconds = 0.15f;

    Engine::Ref<Engine::Text> scenario;
    Engine::Ref<Engine::Button> combatInitButton;
    Engine::Ref<Engine::GameObject> combatObjective;

    static void RegisterFields(Engine::TypeBinding<UICombatPanel>& b);

    void Init();
    void ShowCombatObjective();
    // The callback becomes the button's only listener.
    void ShowCombatInitButton(std::function<void()> callback);
    void HideCombatInitButton();

private:
    void ToggleCombatInitButton(bool value);
};
