/*
 * Builds one fade sequence the first time and replays that same sequence on later enablings.
 * Animate uses the image, or the canvas group when there is no image, and keeps the result in
 * _tween; with neither there is nothing to fade.
 */
#include "game/ui/anim/FadeInOut.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"

void FadeInOut::RegisterFields(Engine::TypeBinding<FadeInOut>& b) {
    b.Field("delayIn", &FadeInOut::delayIn)
        .Field("keepVisibleFor", &FadeInOut::keepVisibleFor)
        .Field("inDuration", &FadeInOut::inDuration)
        .Field("outDuration", &FadeInOut::outDuration)
        .Field("loop", &FadeInOut::loop);
}

void FadeInOut::OnEnable() {
    if (!initialized) {
        Animate();
        return;
    }
    _tween.Complete();
    _tween.Restart();
}

void FadeInOut::Animate() {
    if (initialized) return;
    initialized = true;
    _image = GetComponent<Engine::Image>();
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    Engine::Tween fadeIn, fadeOut;
    if (Engine::Image* image = _image.Get()) {
        // Hidden at once, so the image does not show during delayIn.
        image->SetAlpha(0.0f);
        fadeIn = Engine::UITweens::Fade(*image, 1.0f, inDuration);
        fadeOut = Engine::UITweens::Fade(*image, 0.0f, outDuration);
    } else if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        fadeIn = Engine::UITweens::Fade(*group, 1.0f, inDuration);
        fadeOut = Engine::UITweens::Fade(*group, 0.0f, outDuration);
    } else {
        return;
    }
    // Both positions count from the sequence start: delayIn 0.5, inDuration 0.25 and
    // keepVisibleFor 2 fade in from 0.5 to 0.75 and start fading out at 2.5. Auto-kill is off
    // because OnEnable restarts the finished sequence.
    _tween = Engine::Tweens::NewSequence()
                 .Insert(delayIn, fadeIn)
                 .Insert(delayIn + keepVisibleFor, fadeOut)
                 .SetAutoKill(false)
                 .SetTarget(static_cast<const Engine::Object*>(this));
    if (loop) _tween.SetLoops(-1);
}
