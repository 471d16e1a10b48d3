/*
 * Scales the object from its current size to endScale, with Setup writing startScale beforehand.
 * With checkYoyo it stops the object's YoYoUIButton and plays it again when the tween completes.
 */
#include "game/ui/anim/UIScaleVectorAnim.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Tweens.h"
#include "game/ui/anim/YoYoUIButton.h"

void UIScaleVectorAnim::RegisterFields(Engine::TypeBinding<UIScaleVectorAnim>& b) {
    auto base = b.As<UIElement>();
    UIElement::RegisterFields(base);
    b.Field("startScale", &UIScaleVectorAnim::startScale)
        .Field("endScale", &UIScaleVectorAnim::endScale)
        .Field("checkYoyo", &UIScaleVectorAnim::checkYoyo);
}

void UIScaleVectorAnim::Setup() {
    transform().SetLocalScale(startScale);
}

Engine::Tween UIScaleVectorAnim::CreateAnimation() {
    Engine::Ref<YoYoUIButton> yoyo;
    if (checkYoyo) {
        yoyo = GetComponent<YoYoUIButton>();
        // Stop kills the tweens targeting this transform, so it has to run before the new one is
        // made.
        if (yoyo) yoyo->Stop();
    }
    _tween = Engine::Tweens::Scale(transform(), endScale, time);
    if (yoyo) {
        AddCallbacks([yoyo] {
            // The component may be gone by now; if not, it breathes from its own saved scale, not
            // from endScale.
            if (yoyo) yoyo->Play();
        });
    } else {
        AddCallbacks();
    }
    return _tween;
}
