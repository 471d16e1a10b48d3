/*
 * Shows one pointer's icon and eases its opacity; it holds no target of its own, so the caller
 * passes in the sprite and, each frame, the wanted alpha.
 */
#include "game/ui/UIPointer.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

void UIPointer::RegisterFields(Engine::TypeBinding<UIPointer>& b) {
    b.Field("canvasGroup", &UIPointer::canvasGroup).Field("icon", &UIPointer::icon);
}

void UIPointer::UpdateIcon(const std::string& sprite) {
    Engine::Image* image = icon.Get();
    if (!image) return;
    image->sprite = sprite;
    image->SetEnabled(!sprite.empty());
}

void UIPointer::UpdateAlphaLerped(float targetAlpha) {
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    // At 60 frames a second k is 0.1, so alpha goes 0, 0.1, 0.19 toward 1. The cap at 1 stops a
    // long frame from overshooting.
    const float k = std::min(1.0f, std::max(0.0f, 6.0f * Engine::Time::deltaTime()));
    group->SetAlpha(group->alpha() + (targetAlpha - group->alpha()) * k);
}
