/*
 * Fades the canvas group from startingAlpha while it is not interactable, and turns interaction on
 * at activateRaycastTime within the same sequence. UIElement::Play sets the clock and delay for
 * both steps together.
 */
#include "game/ui/anim/UINoThanksFade.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "game/ui/anim/UIAnimTargets.h"

void UINoThanksFade::RegisterFields(Engine::TypeBinding<UINoThanksFade>& b) {
    auto base = b.As<UIElement>();
    UIElement::RegisterFields(base);
    b.Field("startingAlpha", &UINoThanksFade::startingAlpha)
        .Field("finalAlpha", &UINoThanksFade::finalAlpha)
        .Field("useCurrentlySetAsFinal", &UINoThanksFade::useCurrentlySetAsFinal)
        .Field("activateRaycastTime", &UINoThanksFade::activateRaycastTime);
}

Engine::Tween UINoThanksFade::CreateAnimation() {
    Engine::CanvasGroup* group = UIAnimTargets::GroupOrWarn(*this, _warned);
    if (!group) return {};
    group->interactable = false;
    if (useCurrentlySetAsFinal) finalAlpha = group->alpha();
    // Fade is given no start value, so the alpha is set first, but only after the old one may have
    // been saved as final.
    group->SetAlpha(startingAlpha);
    // The callback runs later, so it holds a Ref and can check that the group still exists.
    Engine::Ref<Engine::CanvasGroup> clickable(group);
    // With the defaults the alpha is full at 0.25 and taps count from 1.0.
    _tween = Engine::Tweens::NewSequence()
                 .Append(Engine::UITweens::Fade(*group, finalAlpha, time))
                 .InsertCallback(activateRaycastTime, [clickable] {
                     if (clickable) clickable->interactable = true;
                 });
    AddCallbacks();
    return _tween;
}
