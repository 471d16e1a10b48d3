/*
 * Connects an interaction area to the combat panel: entering offers a button, leaving withdraws
 * it, and pressing it starts the attack. The two area handlers live from OnEnable to OnDisable,
 * and the panel is given a callback that leads back to OnStartBattle.
 */
#include "game/combat/CombatInitiator.h"

#include "game/combat/CombatInstance.h"
#include "game/combat/StrategyManager.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/core/UIManager.h"
#include "game/ui/hud/UICombatPanel.h"

void CombatInitiator::RegisterFields(Engine::TypeBinding<CombatInitiator>& b) {
    b.Field("interactionArea", &CombatInitiator::interactionArea);
}

void CombatInitiator::OnEnable() {
    // A remembered area means the handlers are already attached, so a repeated enable does not add
    // them twice; OnDisable removes them from that area even if the field has since changed.
    if (_subscribedArea || !interactionArea) return;
    _subscribedArea = interactionArea;
    _enterHandler = interactionArea->OnAreaEnter.Add([this] { ShowBeginBattlePrompt(); });
    _exitHandler = interactionArea->OnAreaExit.Add([this] { HideBeginBattlePrompt(); });
}

void CombatInitiator::OnDisable() {
    if (InteractionArea* area = _subscribedArea.Get()) {
        area->OnAreaEnter.Remove(_enterHandler);
        area->OnAreaExit.Remove(_exitHandler);
    }
    _subscribedArea = nullptr;
}

void CombatInitiator::Start() {
    Panel();
}

UICombatPanel* CombatInitiator::Panel() {
    if (!_combatUi) {
        UICombatPanel* panel = The::UIManager ? The::UIManager->GetPanel<UICombatPanel>() : nullptr;
        _combatUi = panel ? panel : The::Find<UICombatPanel>(true);
    }
    return _combatUi.Get();
}

void CombatInitiator::ShowBeginBattlePrompt() {
    // The button may be pressed after this component is gone, so the callback holds a reference
    // that it tests instead of a bare this.
    Engine::Ref<CombatInitiator> self(this);
    if (UICombatPanel* panel = Panel()) panel->ShowCombatInitButton([self] {
            if (self) self->OnStartBattle();
        });
}

void CombatInitiator::HideBeginBattlePrompt() {
    if (UICombatPanel* panel = Panel()) panel->HideCombatInitButton();
}

void CombatInitiator::OnStartBattle() {
    CombatInstance::combatInitiated = true;
    if (The::Strategy) The::Strategy->SetOrders(0, StrategyManager::Orders::Attack);
    if (The::Sounds && The::Sounds->enableVoiceAttackDefend && The::Sounds->attackMode)
        The::Sounds->attackMode->Play(1.0f);
    HideBeginBattlePrompt();
    gameObject().SetActive(false);
}
