/*
 * Drives the alpha of one target from the timer's progress. Awake finds the component chosen by
 * `rendererType`, and Start picks the easing that FromToTimer::GetT applies. SendUpdate then
 * evaluates the alpha and writes it through whichever target reference is set. Yoyo loops flip the
 * timer's `reverse` flag after each step, so the next one runs the other way.
 */
#include "game/presentation/animation/FromToFade.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>

void FromToFade::RegisterFields(Engine::TypeBinding<FromToFade>& b) {
    auto base = b.As<FromToTimer>();
    FromToTimer::RegisterFields(base);
    b.Field("rendererType", &FromToFade::rendererType)
        .Field("useCurve", &FromToFade::useCurve)
        .Field("ease", &FromToFade::ease)
        .Field("curve", &FromToFade::curve)
        .Field("from", &FromToFade::from)
        .Field("to", &FromToFade::to)
        .Field("targetObject", &FromToFade::targetObject)
        .Field("loopType", &FromToFade::loopType);
}

void FromToFade::Awake() {
    if (!targetObject) targetObject.Reset(&transform());
    Engine::GameObject& object = targetObject->gameObject();
    switch (rendererType) {
        case RendererType::SpriteRenderer: target.Reset(object.GetComponent<Engine::SpriteRenderer>()); break;
        case RendererType::MeshRenderer: target.Reset(object.GetComponent<Engine::MeshRenderer>()); break;
        case RendererType::Image: imageTarget.Reset(object.GetComponent<Engine::Image>()); break;
        case RendererType::CanvasGroup: groupTarget.Reset(object.GetComponent<Engine::CanvasGroup>()); break;
    }
    if (!target && !imageTarget && !groupTarget) world().Destroy(this);
}

void FromToFade::Start() {
    // The curve shapes the progress itself, so the timer stays linear with it; an ease on top
    // would shape it twice.
    easing = useCurve ? EasingFunction::Linear : EasingFunction::GetEasingFunction(ease);
}

float FromToFade::Evaluate(float t) const {
    // The curve's output is the alpha itself, so `from` and `to` play no part here.
    if (useCurve) return curve.Evaluate(t);
    // The clamp stops an overshooting progress at the end value: from 0.2 to 0.8, a `t` of 0.5
    // gives 0.5 and a `t` of 1.1 gives 0.8.
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

void FromToFade::SendUpdate(float t) {
    const float alpha = Evaluate(t);
    if (Engine::Renderer* renderer = target.Get()) {
        if (auto* sprite = dynamic_cast<Engine::SpriteRenderer*>(renderer)) {
            sprite->color.a = alpha;
        } else {
            // Reads the whole colour and changes its alpha alone, so the material keeps its red,
            // green and blue.
            Engine::Color c = renderer->material().color();
            c.a = alpha;
            renderer->material().SetColor(c);
        }
    }
    if (Engine::Image* image = imageTarget.Get()) image->SetAlpha(alpha);
    if (Engine::CanvasGroup* group = groupTarget.Get()) group->SetAlpha(alpha);
}

void FromToFade::CompleteStep() {
    // The base goes first, so its events are raised while `reverse` still holds the direction of
    // the finished step.
    FromToTimer::CompleteStep();
    if (loopType == LoopType::Yoyo) reverse = !reverse;
}
