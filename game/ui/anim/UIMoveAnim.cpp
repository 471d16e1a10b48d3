/*
 * Places the rect at moveFrom and builds a looping sequence of a pause and a move to moveTo.
 * Without a rect transform it returns an empty tween and nothing plays.
 */
#include "game/ui/anim/UIMoveAnim.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

void UIMoveAnim::RegisterFields(Engine::TypeBinding<UIMoveAnim>& b) {
    auto base = b.As<UIElement>();
    UIElement::RegisterFields(base);
    b.Field("moveTo", &UIMoveAnim::moveTo)
        .Field("moveFrom", &UIMoveAnim::moveFrom)
        .Field("moveToInitial", &UIMoveAnim::moveToInitial)
        .Field("loopType", &UIMoveAnim::loopType)
        .Field("loopCount", &UIMoveAnim::loopCount)
        .Field("initialDelay", &UIMoveAnim::initialDelay);
}

Engine::Tween UIMoveAnim::CreateAnimation() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return {};
    // Must be read before the rect is put at moveFrom, or the move would end where it starts.
    if (moveToInitial) moveTo = rect->anchoredPosition();
    rect->SetAnchoredPosition(moveFrom);
    // The pause lies inside the loop: initialDelay 0.5, time 0.25 and two Yoyo loops give 0.75 out
    // and 0.75 back, with the pause last on the way back.
    Engine::Sequence sequence = Engine::Tweens::NewSequence()
                                    .AppendInterval(initialDelay)
                                    .Append(Engine::UITweens::AnchorPos(*rect, moveTo, time).SetEase(easing))
                                    .SetLoops(loopCount, loopType);
    _tween = sequence;
    AddCallbacks();
    return _tween;
}
