/*
 * Builds the tween that floats the rect between two anchored positions, back and forth without end
 * when loop is set. With relative, both vectors are offsets rather than positions.
 */
#include "game/ui/anim/UIUpDownAnim.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

void UIUpDownAnim::RegisterFields(Engine::TypeBinding<UIUpDownAnim>& b) {
    auto base = b.As<UIElement>();
    UIElement::RegisterFields(base);
    b.Field("relative", &UIUpDownAnim::relative)
        .Field("loop", &UIUpDownAnim::loop)
        .Field("continous", &UIUpDownAnim::continous)
        .Field("moveTo", &UIUpDownAnim::moveTo)
        .Field("moveFrom", &UIUpDownAnim::moveFrom);
}

Engine::Tween UIUpDownAnim::CreateAnimation() {
    // A running continuous tween is returned as it is, so the rect does not jump back to a start
    // position.
    if (_tween.IsActive() && continous) return _tween;
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return {};
    Engine::Vector2 from = moveFrom;
    // Resting at y 100, a moveFrom of -10 and a moveTo of 20 give a float between 90 and 110.
    if (relative) from = rect->anchoredPosition() + moveFrom;
    rect->SetAnchoredPosition(from);
    Engine::Tween tween = Engine::UITweens::AnchorPos(*rect, moveTo, time).SetRelative(relative);
    if (loop) tween.SetLoops(-1, Engine::LoopType::Yoyo);
    return tween;
}
