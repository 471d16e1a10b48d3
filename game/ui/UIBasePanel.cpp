/*
 * Runs the base scene's HUD: each frame it matches the drop button to what the player's picker
 * allows and watches for the Escape key, while button handlers open popups through the UI manager.
 * The battle button branches on the army: an incomplete one leads to the ad offer, a full one to
 * the level selection or directly into battle. UIArmyOfferPopup reaches back into this panel to
 * switch the battle widget.
 */
#include "game/ui/UIBasePanel.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/character/Player.h"
#include "game/base/resources/Picker.h"
#include "game/combat/CombatInstance.h"
#include "game/foundation/core/The.h"
#include "game/ui/UIArmyOfferPopup.h"
#include "game/ui/UIExitPopup.h"
#include "game/ui/UILevelSelectPopup.h"
#include "game/ui/UISettingsPopup.h"
#include "game/ui/core/AndroidBackButton.h"
#include "game/ui/core/UIManager.h"

void UIBasePanel::RegisterFields(Engine::TypeBinding<UIBasePanel>& b) {
    auto base = b.As<UIPanel>();
    UIPanel::RegisterFields(base);
    b.Field("dropButton", &UIBasePanel::dropButton)
        .Field("levelXpBar", &UIBasePanel::levelXpBar)
        .Field("battleUi", &UIBasePanel::battleUi)
        .Method("OnSettings", &UIBasePanel::OnSettings)
        .Method("OnGoToBattle", &UIBasePanel::OnGoToBattle)
        .Method("OnDrop", &UIBasePanel::OnDrop);
}

void UIBasePanel::Start() {
    if (levelXpBar) levelXpBar->Setup();
}

void UIBasePanel::Update() {
    UpdatePickableState();
    CheckExitButton();
}

void UIBasePanel::ToggleBattleUI(bool value) {
    if (battleUi) battleUi->Toggle(value);
}

// Prefers the manager this panel belongs to, then the global one; the result can still be null, so
// callers check it.
UIManager* UIBasePanel::Manager() const {
    if (_manager) return _manager.Get();
    return The::UIManager.Get();
}

void UIBasePanel::OnSettings() {
    // The settings popup pauses the game itself when it shows.
    if (UIManager* manager = Manager()) manager->ShowPopup<UISettingsPopup>(true, false, false, false, false);
}

void UIBasePanel::OnGoToBattle() {
    UIManager* manager = Manager();
    // The ad offer comes before the level selection, which UIArmyOfferPopup opens itself once its
    // reward is granted.
    if (!CombatInstance::IsArmyFull()) {
        if (manager) manager->ShowPopup<UIArmyOfferPopup>(true, false, false, false, false);
        return;
    }
    if (manager && manager->GetPopup<UILevelSelectPopup>()) {
        manager->ShowPopup<UILevelSelectPopup>(true, false, false, false, false);
        return;
    }
    // Without a level selection in the scene a full army goes straight to the next battle.
    if (The::BaseManager) The::BaseManager->SaveBase();
    CombatInstance::GoToBattle();
}

void UIBasePanel::OnDrop() {
    if (_picker) _picker->Drop();
}

void UIBasePanel::UpdatePickableState() {
    if (!The::Player) return;
    PlayerCharacter* character = The::Player->GetCharacter();
    if (!character) return;
    // The picker is looked up once and kept; the lookup repeats only while the reference is empty,
    // for example before a character exists or after its picker is gone.
    if (!_picker) _picker = character->GetCharacterComponent<Picker>();
    if (_picker && dropButton) dropButton->SetActive(_picker->CanDrop());
}

// The exit question is the last resort for the key: it needs a press in this frame, no counted
// back button and no active popup. This keeps one press from both closing something and asking to
// exit.
void UIBasePanel::CheckExitButton() {
    if (!Engine::InputSystem::Current().GetKeyDown(Engine::KeyCode::Escape)) return;
    if (AndroidBackButton::GetButtonCount() != 0) return;
    UIManager* manager = Manager();
    if (!manager || manager->ActivePopupCount() != 0) return;
    manager->ShowPopup<UIExitPopup>(true, false, false, false, false);
}
