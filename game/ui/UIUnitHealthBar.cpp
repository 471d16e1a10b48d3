/*
 * Follows a combat unit and shows its health with two bars, one that jumps to the new value and
 * one that slides after it. Setup binds the unit and subscribes to its health changes; each change
 * becomes a fill fraction, restarts the visible period and starts the slide. LateUpdate then
 * handles fading and position. The subscription holds a raw pointer to this component, so it has
 * to be removed before the unit is replaced or the bar destroyed.
 */
#include "game/ui/UIUnitHealthBar.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/combat/Unit.h"

void UIUnitHealthBar::RegisterFields(Engine::TypeBinding<UIUnitHealthBar>& b) {
    b.Field("canvasGroup", &UIUnitHealthBar::canvasGroup)
        .Field("healthBar", &UIUnitHealthBar::healthBar)
        .Field("feedbackBar", &UIUnitHealthBar::feedbackBar)
        .Field("greenBar", &UIUnitHealthBar::greenBar)
        .Field("redBar", &UIUnitHealthBar::redBar)
        .Field("fadeDelay", &UIUnitHealthBar::fadeDelay)
        .Field("fadeSpeed", &UIUnitHealthBar::fadeSpeed);
}

void UIUnitHealthBar::SetupHealthBar(Unit* unit) {
    // Must come before _unit changes, since the handler is removed from the unit stored there.
    Unsubscribe();
    _unit = unit;
    if (!unit) return;
    // Measured in the unit's own space but later added to its position without rotation, so the
    // bar does not swing around when the unit turns.
    _followOffset = unit->transform().InverseTransformPoint(unit->GetHealthBarPosition());
    if (healthBar) healthBar->sprite = unit->GetTeamId() == 0 ? greenBar : redBar;
    // Activated before the update, which may switch the object off again for a unit without
    // health.
    gameObject().SetActive(true);
    UpdateHealthBar(static_cast<float>(unit->Health()));
    // Set up hidden: the bar shows with the first change.
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    // The update above reset the timer through SetFill, which would show the bar for fadeDelay
    // seconds. Setting it to the end afterwards keeps the bar hidden until a real change.
    _fadeTimer = fadeDelay;
    _healthHandler = unit->onHealthChanged.Add([this](float health) { UpdateHealthBar(health); });
}

void UIUnitHealthBar::UpdateHealthBar(float health) {
    Unit* unit = _unit.Get();
    if (!unit) return;
    const float maxHealth = unit->GetFinalStatValue(EffectType::MaxHealth);
    // Health 50 of 200 gives 0.25. A maximum of zero counts as empty, which avoids the division
    // and hides the bar.
    const float fill = maxHealth > 0.0f ? health / maxHealth : 0.0f;
    if (fill <= 0.0f) {
        // Later health gains do not switch the object back on here; that takes SetupHealthBar or
        // CheckBarAvailability.
        gameObject().SetActive(false);
        return;
    }
    SetFill(fill);
}

void UIUnitHealthBar::CheckBarAvailability() {
    Unit* unit = _unit.Get();
    gameObject().SetActive(unit && unit->Health() > 0);
}

void UIUnitHealthBar::SetFill(float fill) {
    const float previous = _prevFill;
    _fadeTimer = 0.0f;
    _prevFill = fill;
    float delay = TrailDelay;
    // A slide still waiting or running is replaced by one that starts at once from the bar's
    // present fill, so quick hits do not keep holding the trail back.
    if (_feedbackVirtual.IsActive() && !_feedbackVirtual.IsComplete()) {
        _feedbackVirtual.Kill();
        delay = 0.0f;
    }
    // On damage from 1.0 to 0.6 the main bar drops to 0.6 and the feedback bar follows, leaving
    // the loss visible. On healing the roles swap: the feedback bar jumps ahead and the main bar
    // fills up to it.
    Engine::Image* jumping = previous >= fill ? healthBar.Get() : feedbackBar.Get();
    Engine::Image* trailing = previous >= fill ? feedbackBar.Get() : healthBar.Get();
    if (jumping) jumping->SetFillAmount(fill);
    if (!trailing) return;
    Engine::Ref<Engine::Image> trail = trailing;
    _feedbackVirtual = Engine::Tweens::Value(trailing->fillAmount(), fill, TrailSeconds,
                                             [trail](float value) {
                                                 // The tween may outlive the image, hence the
                                                 // captured Ref and the check at each step.
                                                 if (Engine::Image* image = trail.Get()) image->SetFillAmount(value);
                                             })
                           .SetDelay(delay)
                           .SetEase(Engine::Ease::OutQuad)
                           .SetTarget(this);
}

void UIUnitHealthBar::LateUpdate() {
    if (canvasGroup) {
        if (_fadeTimer < fadeDelay) {
            _fadeTimer += Engine::Time::deltaTime();
            canvasGroup->SetAlpha(1.0f);
        } else {
            const float alpha = canvasGroup->alpha();
            // With fadeSpeed 4 a 0.02 s frame removes 8% of the remaining alpha, so the fade
            // starts fast and flattens out.
            const float k = std::min(1.0f, std::max(0.0f, fadeSpeed * Engine::Time::deltaTime()));
            canvasGroup->SetAlpha(alpha + (0.0f - alpha) * k);
        }
    }
    if (Unit* unit = _unit.Get()) transform().SetPosition(unit->transform().position() + _followOffset);
}

void UIUnitHealthBar::OnDestroy() {
    _feedbackVirtual.Kill();
    Unsubscribe();
}

// Only a unit that still exists is unsubscribed from.
void UIUnitHealthBar::Unsubscribe() {
    // A handler id of 0 means there is no subscription.
    if (Unit* unit = _unit.Get(); unit && _healthHandler != 0) unit->onHealthChanged.Remove(_healthHandler);
    _healthHandler = 0;
}
