/*
 * Builds tweens from a getter, a setter, an end value and a duration, each tied to the widget it
 * drives. The lambdas capture a raw pointer by value, because the reference parameter is gone once
 * the function returns. They must therefore not run after the widget is destroyed; the target set
 * on each tween is what allows stopping it by widget.
 */
#include "engine/ui/UITweens.h"

#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {

Tween UITweens::Fade(CanvasGroup& group, float end, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To([g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, end, duration).SetTarget(g);
}

Tween UITweens::Fade(Graphic& graphic, float end, float duration) {
    Graphic* g = &graphic;
    return Tweens::To([g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, end, duration).SetTarget(g);
}

// The parameter type is spelled Engine::Color because inside this class plain Color names this
// function.
Tween UITweens::Color(Graphic& graphic, Engine::Color end, float duration) {
    Graphic* g = &graphic;
    return Tweens::To([g] { return g->color(); }, [g](Engine::Color c) { g->SetColor(c); }, end, duration)
        .SetTarget(g);
}

Tween UITweens::FillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return Tweens::To([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, end, duration)
        .SetTarget(i);
}

// Drives both axes at once, so it would compete with AnchorPosX or AnchorPosY running on the same
// rect.
Tween UITweens::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Tweens::To([r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); }, end,
                      duration)
        .SetTarget(r);
}

Tween UITweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    return Tweens::To([r] { return r->anchoredPosition().x; },
                      [r](float v) { r->SetAnchoredPosition({v, r->anchoredPosition().y}); }, end, duration)
        .SetTarget(r);
}

Tween UITweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    // Mirrors AnchorPosX: x is read afresh and written back unchanged.
    return Tweens::To([r] { return r->anchoredPosition().y; },
                      [r](float v) { r->SetAnchoredPosition({r->anchoredPosition().x, v}); }, end, duration)
        .SetTarget(r);
}

Tween UITweens::SizeDelta(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Tweens::To([r] { return r->sizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }, end, duration)
        .SetTarget(r);
}

// Sets both scroll axes together; the two functions below each drive one axis through its own
// getter and setter.
Tween UITweens::NormalizedPos(ScrollRect& scroll, Vector2 end, float duration) {
    ScrollRect* s = &scroll;
    return Tweens::To([s] { return s->normalizedPosition(); }, [s](Vector2 v) { s->SetNormalizedPosition(v); }, end,
                      duration)
        .SetTarget(s);
}

Tween UITweens::VerticalNormalizedPos(ScrollRect& scroll, float end, float duration) {
    ScrollRect* s = &scroll;
    return Tweens::To([s] { return s->verticalNormalizedPosition(); },
                      [s](float v) { s->SetVerticalNormalizedPosition(v); }, end, duration)
        .SetTarget(s);
}

Tween UITweens::HorizontalNormalizedPos(ScrollRect& scroll, float end, float duration) {
    ScrollRect* s = &scroll;
    return Tweens::To([s] { return s->horizontalNormalizedPosition(); },
                      [s](float v) { s->SetHorizontalNormalizedPosition(v); }, end, duration)
        .SetTarget(s);
}

}  // namespace Engine
