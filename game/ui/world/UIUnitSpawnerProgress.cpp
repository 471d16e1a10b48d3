/*
 * Shows recruiting progress by easing a fill toward the last value given to UpdateFill, while the
 * icon and label change at once.
 */
#include "game/ui/world/UIUnitSpawnerProgress.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void UIUnitSpawnerProgress::RegisterFields(Engine::TypeBinding<UIUnitSpawnerProgress>& b) {
    b.Field("icon", &UIUnitSpawnerProgress::icon)
        .Field("fill", &UIUnitSpawnerProgress::fill)
        .Field("text", &UIUnitSpawnerProgress::text);
}

void UIUnitSpawnerProgress::Setup(const std::string& unitIcon) {
    if (!icon) return;
    icon->gameObject().SetActive(!unitIcon.empty());
    if (!unitIcon.empty()) icon->sprite = unitIcon;
}

void UIUnitSpawnerProgress::UpdateText(const std::string& label) {
    if (text) text->SetText(label);
}

void UIUnitSpawnerProgress::ResetFill() {
    // The target is cleared along with the shown fill, or Update would climb back to the old
    // value.
    _targetFill = 0.0f;
    if (fill) fill->SetFillAmount(0.0f);
}

void UIUnitSpawnerProgress::Update() {
    if (!fill) return;
    // At rate 10 a 0.02 s frame covers 0.2 of the gap; the cap of 1 prevents overshoot.
    const float k = std::min(1.0f, std::max(0.0f, FillRate * Engine::Time::deltaTime()));
    const float f = fill->fillAmount();
    fill->SetFillAmount(f + (_targetFill - f) * k);
}
