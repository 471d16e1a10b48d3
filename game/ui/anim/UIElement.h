#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Ease.h"
#include "engine/time/Tween.h"
#include "engine/ui/AuthoredEvent.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Base of the designer-attached one-shot animations of an interface object. Plays when enabled and
// runs in unscaled time unless told otherwise, so it plays while the game is paused.
class UIElement : public Engine::Component {
public:
    bool autokill = true;
    bool autoplay = true;
    bool timescaleIndependant = true;
    bool killOnDisable = true;
    float time = 0.25f;
    float delay = 0.0f;
    // Unset means the tween default.
    Engine::Ease easing = Engine::Ease::InOutSine;
    Engine::AuthoredEvent<> OnStart;
    Engine::AuthoredEvent<> OnComplete;

    static void RegisterFields(Engine::TypeBinding<UIElement>& b);

    void OnEnable() override;
    void OnDisable() override;

    // Makes and starts the animation; with nothing to animate there is no tween.
    void Play(bool setup);
    void AddCallbacks();

    virtual Engine::Tween CreateAnimation() { return {}; }
    virtual void Setup() {}

    const Engine::Tween& tween() const { return _tween; }

protected:
    UIElement() = default;
    // AddCallbacks with one more action at the completion, before OnComplete.
    void AddCallbacks(std::function<void()> alsoOnComplete);

    Engine::Tween _tween;
};
