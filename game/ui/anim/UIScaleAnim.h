#pragma once

#include "game/ui/anim/UIElement.h"

// Scales the object uniformly from one size to another.
class UIScaleAnim : public UIElement {
public:
    float start = 0.0f;
    float end = 1.0f;
    bool instantSet = true;

    static void RegisterFields(Engine::TypeBinding<UIScaleAnim>& b);

    Engine::Tween CreateAnimation() override;
};
