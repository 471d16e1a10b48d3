/*
 * Runs an endless scale tween on the object's transform, with `playing` guarding against a second
 * one. Starting and stopping both return the object to _initialScale, which is noted again on each
 * enabling.
 */
#include "game/ui/anim/YoYoUIButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Tweens.h"

void YoYoUIButton::RegisterFields(Engine::TypeBinding<YoYoUIButton>& b) {
    b.Field("amount", &YoYoUIButton::amount)
        .Field("time", &YoYoUIButton::time)
        .Field("relative", &YoYoUIButton::relative)
        .Field("playOnEnable", &YoYoUIButton::playOnEnable)
        .Field("delay", &YoYoUIButton::delay)
        .Field("ease", &YoYoUIButton::ease)
        .Field("timeIndependant", &YoYoUIButton::timeIndependant);
}

void YoYoUIButton::Awake() {
    if (ease == Engine::Ease::Unset) ease = Engine::Easing::defaultEase;
    _initialScale = transform().localScale();
}

void YoYoUIButton::OnEnable() {
    // OnDisable has put the scale back, so enabling again does not take a half-breathed size as
    // the base.
    _initialScale = transform().localScale();
    if (playOnEnable) Play();
}

void YoYoUIButton::OnDisable() {
    Stop();
}

void YoYoUIButton::Play() {
    if (playing || !gameObject().activeInHierarchy()) return;
    // Clears other tweens on the transform and resets the scale, so the yoyo starts from
    // _initialScale.
    Stop();
    playing = true;
    Engine::Tweens::Scale(transform(), amount, time)
        .SetRelative(relative)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetDelay(delay)
        .SetEase(ease)
        .SetUnscaled(timeIndependant);
}

void YoYoUIButton::Stop() {
    playing = false;
    Engine::Tweens::Kill(&transform(), true);
    // Written last, because the killed tween can leave the scale away from the base.
    transform().SetLocalScale(_initialScale);
}

void YoYoUIButton::SetInitialScaleAndPlay(Engine::Vector3 scale) {
    // While already playing only the stored scale changes; the running tween goes on, and Stop
    // applies the new value.
    _initialScale = scale;
    Play();
}
