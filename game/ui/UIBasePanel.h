#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/ui/UILevelXpBar.h"
#include "game/ui/core/UIPanel.h"
#include "game/ui/hud/UIGoToBattle.h"

namespace Engine {
template <class T> class TypeBinding;
}
class Picker;

// The base scene's HUD panel: the drop button of the carried stack, the level bar, the battle
// button and the settings button, and the exit question on the back key.
class UIBasePanel : public UIPanel {
public:
    Engine::Ref<Engine::GameObject> dropButton;
    Engine::Ref<UILevelXpBar> levelXpBar;
    Engine::Ref<UIGoToBattle> battleUi;

    static void RegisterFields(Engine::TypeBinding<UIBasePanel>& b);

    void Start() override;
    void Update() override;

    void ToggleBattleUI(bool value);
    UILevelXpBar* GetXpBar() const { return levelXpBar.Get(); }

    void OnSettings();
    void OnGoToBattle();
    void OnDrop();

private:
    void UpdatePickableState();
    void CheckExitButton();
    UIManager* Manager() const;

    Engine::Ref<Picker> _picker;
};
