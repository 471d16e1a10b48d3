/*
 * Opens and closes the way into battle by switching the interaction area's object on or off. The
 * check runs on each enable and whenever an objective starts; the area's enter and exit events
 * then toggle the battle UI of the base panel. Subscriptions made in OnEnable are undone in
 * OnDisable, and the panel is looked up again if its cached reference is empty.
 */
#include "game/combat/CombatPortal.h"

#include <algorithm>

#include "engine/time/Awaitables.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/LevelObjective.h"
#include "game/progression/ObjectiveController.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/core/UIManager.h"

void CombatPortal::RegisterFields(Engine::TypeBinding<CombatPortal>& b) {
    b.Field("interactionArea", &CombatPortal::interactionArea);
}

void CombatPortal::OnEnable() {
    // Tracked apart from the area because the objective event is listened to even when no area is
    // assigned; the flag keeps a repeated enable from adding the handler twice.
    if (!_listening) {
        _listening = true;
        _objectiveHandler = ObjectiveController::OnObjectiveStarted.Add([this] { CheckUnlockConditionMet(); });
    }
    if (!_subscribedArea && interactionArea) {
        _subscribedArea = interactionArea;
        _enterHandler = interactionArea->OnAreaEnter.Add([this] { ShowUI(); });
        _exitHandler = interactionArea->OnAreaExit.Add([this] { HideUI(); });
    }
    // An objective started while this was disabled raised no call here, so the state is read
    // afresh.
    CheckUnlockConditionMet();
}

void CombatPortal::OnDisable() {
    if (_listening) {
        _listening = false;
        ObjectiveController::OnObjectiveStarted.Remove(_objectiveHandler);
    }
    if (InteractionArea* area = _subscribedArea.Get()) {
        area->OnAreaEnter.Remove(_enterHandler);
        area->OnAreaExit.Remove(_exitHandler);
    }
    _subscribedArea = nullptr;
}

void CombatPortal::Start() {
    BasePanel();
}

UIBasePanel* CombatPortal::BasePanel() {
    if (!_basePanel) {
        UIBasePanel* panel = The::UIManager ? The::UIManager->GetPanel<UIBasePanel>() : nullptr;
        _basePanel = panel ? panel : The::Find<UIBasePanel>(true);
    }
    return _basePanel.Get();
}

void CombatPortal::CheckUnlockConditionMet() {
    if (interactionArea) interactionArea->gameObject().SetActive(IsCombatInstanceUnlocked());
}

bool CombatPortal::IsCombatInstanceUnlocked() {
    if (GameUtils::IsMaxLevel()) return true;
    Objective* objective = The::ObjectiveController ? The::ObjectiveController->GetCurrentObjective() : nullptr;
    if (!objective) return true;
    auto* levelObjective = dynamic_cast<LevelObjective*>(objective);
    if (!levelObjective) return false;
    // A target past a shorter remote table means its last level, whose requirement exists.
    const int32_t lastLevel = static_cast<int32_t>(GameUtils::LevelXpRequirements().size()) + 1;
    // With eight table entries the last level is 9, so a target of 12 is checked as 9.
    const int32_t target = std::min(levelObjective->GetTargetLevel(), lastLevel);
    // If the target needs six battles, index 5 keeps the gate open and index 6 closes it.
    return SaveController::General().GetScenarioIndex() < GameUtils::CombatsNeededForLevel(target);
}

void CombatPortal::ShowUI() {
    if (UIBasePanel* panel = BasePanel()) panel->ToggleBattleUI(true);
}

void CombatPortal::HideUI() {
    if (UIBasePanel* panel = BasePanel()) panel->ToggleBattleUI(false);
}

Engine::Vector3 CombatPortal::GetPointerTarget() const {
    // Without an area the gate itself is the place to point at.
    return interactionArea ? interactionArea->transform().position() : transform().position();
}

Engine::Transform* CombatPortal::GetTarget() {
    return interactionArea ? &interactionArea->transform() : &transform();
}

Engine::Routine CombatPortal::OnReveal() {
    co_await Engine::WaitForSeconds(2.0f);
}
