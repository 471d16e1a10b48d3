/*
 * Refreshes a status effect chip every frame by reading the fills and texts straight from the
 * effect, so nothing has to notify it of changes.
 */
#include "game/ui/hud/UIStatusEffect.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/combat/StatusEffect.h"

void UIStatusEffect::RegisterFields(Engine::TypeBinding<UIStatusEffect>& b) {
    b.Field("letterAsIcon", &UIStatusEffect::letterAsIcon)
        .Field("detailLabel", &UIStatusEffect::detailLabel)
        .Field("imageProgress", &UIStatusEffect::imageProgress)
        .Field("tickProgress", &UIStatusEffect::tickProgress);
}

void UIStatusEffect::Setup(StatusEffect* effect, bool detailed) {
    // Keeps a plain pointer that Update reads every frame, so the effect must outlive its use
    // here; a null effect makes Update do nothing.
    _effect = effect;
    _detailed = detailed;
    if (!detailed && detailLabel) detailLabel->gameObject().SetActive(false);
}

void UIStatusEffect::Update() {
    if (!_effect) return;
    if (imageProgress) imageProgress->SetFillAmount(_effect->Progress());
    if (tickProgress) tickProgress->SetFillAmount(_effect->TickProgress());
    if (letterAsIcon) letterAsIcon->SetText(_effect->SimplifiedString());
    if (_detailed && detailLabel) detailLabel->SetText(_effect->ToString());
}
