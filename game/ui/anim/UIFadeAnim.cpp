/*
 * Builds the alpha tween that UIElement::Play configures and runs. Without a canvas group it
 * returns an empty tween, and Play then stops.
 */
#include "game/ui/anim/UIFadeAnim.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/anim/UIAnimTargets.h"

void UIFadeAnim::RegisterFields(Engine::TypeBinding<UIFadeAnim>& b) {
    auto base = b.As<UIElement>();
    UIElement::RegisterFields(base);
    b.Field("startingAlpha", &UIFadeAnim::startingAlpha)
        .Field("finalAlpha", &UIFadeAnim::finalAlpha)
        .Field("useCurrentlySetAsFinal", &UIFadeAnim::useCurrentlySetAsFinal)
        .Field("instantSet", &UIFadeAnim::instantSet);
}

Engine::Tween UIFadeAnim::CreateAnimation() {
    Engine::CanvasGroup* group = UIAnimTargets::GroupOrWarn(*this, _warned);
    if (!group) return {};
    // Read before the alpha is changed below: a group set to 0.8 fades from startingAlpha to 0.8.
    if (useCurrentlySetAsFinal) finalAlpha = group->alpha();
    // Applied now, so the group does not keep its old alpha through the delay.
    if (instantSet) group->SetAlpha(startingAlpha);
    _tween = UIAnimTargets::FadeFrom(*group, startingAlpha, finalAlpha, time);
    AddCallbacks();
    return _tween;
}
