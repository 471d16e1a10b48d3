/*
 * Counts a timer down, holding it at zero, and reports the interface as not ready when there is no
 * UI manager.
 */
#include "game/combat/CombatChecker.h"

#include "game/foundation/core/The.h"
#include "game/ui/core/UIManager.h"

void CombatChecker::GameUpdate(float deltaTime) {
    _checkTimer -= deltaTime;
    if (_checkTimer < 0.0f) _checkTimer = 0.0f;
}

bool CombatChecker::CheckUIState() const {
    UIManager* ui = The::UIManager.Get();
    return ui && !ui->AnyActivePopup() && ui->IsAdSaveUI();
}
