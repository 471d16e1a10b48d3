/*
 * Keeps the settings and base scale of a button's endless breathing, which starts on enabling or
 * by a call to Play.
 */
#pragma once

#include "engine/core/Vector.h"
#include "engine/time/Ease.h"
#include "game/ui/anim/UIButtonAnimation.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A button that breathes: an endless yoyo of its scale around the scale it had when enabled.
class YoYoUIButton : public UIButtonAnimation {
public:
    // The scale to reach, or the amount added when relative is set: from 1, both 1.05 and a
    // relative 0.05 end at 1.05.
    float amount = 1.05f;
    float time = 0.4f;
    bool relative = false;
    bool playOnEnable = true;
    bool playing = false;
    float delay = 0.0f;
    Engine::Ease ease = Engine::Ease::InOutSine;
    bool timeIndependant = true;

    static void RegisterFields(Engine::TypeBinding<YoYoUIButton>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play() override;
    void Stop();
    void SetInitialScaleAndPlay(Engine::Vector3 scale);

    Engine::Vector3 initialScale() const { return _initialScale; }

private:
    Engine::Vector3 _initialScale = Engine::Vector3::one();
};
