#include "game/combat/CombatComponent.h"

#include "game/combat/Unit.h"

void CombatComponent::Setup(Unit* unit) {
    _unit = unit;
}

Unit* CombatComponent::GetUnit() const {
    return _unit.Get();
}

void CombatComponent::GameUpdate(float deltaTime) {
    // Filled in by its own issue.
    (void)deltaTime;
}

void CombatComponent::OnKilled() {
    // Filled in by its own issue.
}

void CombatComponent::AddAggro(ITargetable* attacker, int32_t amount) {
    // Filled in by its own issue.
    (void)attacker;
    (void)amount;
}

void CombatComponent::ApplyFeedbackResult(Ability* ability, const EffectResult& result) {
    if (Unit* unit = _unit.Get()) unit->ApplyFeedbackResult(ability, result);
}
