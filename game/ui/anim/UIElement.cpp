/*
 * Runs the life cycle shared by the one-shot animations: enabling calls Setup, then Play asks the
 * virtual CreateAnimation for a tween and applies easing, clock, delay and auto-kill to it. A
 * subclass that wants the events stores its tween in _tween before calling AddCallbacks, which
 * works on that member.
 */
#include "game/ui/anim/UIElement.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"

void UIElement::RegisterFields(Engine::TypeBinding<UIElement>& b) {
    b.Field("autokill", &UIElement::autokill)
        .Field("autoplay", &UIElement::autoplay)
        .Field("timescaleIndependant", &UIElement::timescaleIndependant)
        .Field("killOnDisable", &UIElement::killOnDisable)
        .Field("time", &UIElement::time)
        .Field("delay", &UIElement::delay)
        .Field("easing", &UIElement::easing)
        .Field("OnStart", &UIElement::OnStart)
        .Field("OnComplete", &UIElement::OnComplete);
}

void UIElement::OnEnable() {
    if (!autoplay) return;
    Setup();
    // Setup has just run, so Play is told not to repeat it.
    Play(false);
}

void UIElement::OnDisable() {
    if (!killOnDisable) return;
    _tween.Kill(false);
    // The handle is dropped too, so tween() no longer hands out the killed tween.
    _tween = {};
}

void UIElement::Play(bool setup) {
    if (setup) Setup();
    _tween = CreateAnimation();
    if (!_tween) return;
    // Applied after creation, so these settings replace the ones CreateAnimation gave the returned
    // tween.
    _tween.SetEase(easing);
    if (timescaleIndependant) _tween.SetUnscaled();
    _tween.SetDelay(delay).SetAutoKill(autokill);
}

void UIElement::AddCallbacks() {
    AddCallbacks(nullptr);
}

void UIElement::AddCallbacks(std::function<void()> alsoOnComplete) {
    if (!_tween) return;
    // An event without calls or listeners does nothing when invoked.
    _tween.OnStart([this] { OnStart.Invoke(); });
    _tween.OnComplete([this, also = std::move(alsoOnComplete)] {
        if (also) also();
        OnComplete.Invoke();
    });
    // The tween dies with the component, so its callbacks never outlive it.
    _tween.SetTarget(static_cast<const Engine::Object*>(this));
}
