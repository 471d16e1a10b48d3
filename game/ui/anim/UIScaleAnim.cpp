/*
 * Builds a uniform scale tween from start to end, using one value for all three axes, for
 * UIElement::Play to configure.
 */
#include "game/ui/anim/UIScaleAnim.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/ui/anim/UIAnimTargets.h"

void UIScaleAnim::RegisterFields(Engine::TypeBinding<UIScaleAnim>& b) {
    auto base = b.As<UIElement>();
    UIElement::RegisterFields(base);
    b.Field("start", &UIScaleAnim::start)
        .Field("end", &UIScaleAnim::end)
        .Field("instantSet", &UIScaleAnim::instantSet);
}

Engine::Tween UIScaleAnim::CreateAnimation() {
    const Engine::Vector3 from{start, start, start};
    // Without this the object keeps its present scale until the tween first updates.
    if (instantSet) transform().SetLocalScale(from);
    _tween = UIAnimTargets::ScaleFrom(transform(), from, {end, end, end}, time);
    AddCallbacks();
    return _tween;
}
