/*
 * Follows one unit's health by event and eases the bar toward it by frame. Init subscribes, the
 * event only stores a target fraction, and Update moves the shown fill, so the bar glides however
 * abruptly health changes.
 */
#include "game/ui/world/UIStatusBar.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game/combat/Unit.h"

void UIStatusBar::RegisterFields(Engine::TypeBinding<UIStatusBar>& b) {
    b.Field("hpBar", &UIStatusBar::hpBar).Field("fillSpeed", &UIStatusBar::fillSpeed);
}

void UIStatusBar::Init(Unit* unit) {
    if (Unit* old = _unit.Get(); old && _healthHandler != 0) old->onHealthChanged.Remove(_healthHandler);
    _healthHandler = 0;
    _unit = unit;
    // The handler captures this bar's raw pointer, so it must be removed before the bar goes away.
    if (unit) _healthHandler = unit->onHealthChanged.Add([this](float health) { UpdateHealthBar(health); });
}

void UIStatusBar::UpdateHealthBar(float health) {
    Unit* unit = _unit.Get();
    if (!unit) return;
    const float maxHealth = unit->GetFinalStatValue(EffectType::MaxHealth);
    _targetHpFill = maxHealth > 0.0f ? health / maxHealth : 0.0f;
}

void UIStatusBar::Update() {
    if (!hpBar) return;
    // Capped at 1 so a long frame lands on the target without overshooting: at speed 8, a 0.05 s
    // frame covers 0.4 of the gap.
    const float k = std::min(1.0f, std::max(0.0f, fillSpeed * Engine::Time::deltaTime()));
    const float f = hpBar->fillAmount();
    hpBar->SetFillAmount(f + (_targetHpFill - f) * k);
}

// Only a unit that still exists is unsubscribed from.
void UIStatusBar::OnDestroy() {
    if (Unit* unit = _unit.Get(); unit && _healthHandler != 0) unit->onHealthChanged.Remove(_healthHandler);
    _healthHandler = 0;
}
