#pragma once

#include "game/ui/anim/UIElement.h"

// Fades a button in and lets it take taps only after a while, so a hurried tap does not hit it.
class UINoThanksFade : public UIElement {
public:
    float startingAlpha = 0.0f;
    float finalAlpha = 1.0f;
    bool useCurrentlySetAsFinal = false;
    float activateRaycastTime = 1.0f;

    static void RegisterFields(Engine::TypeBinding<UINoThanksFade>& b);

    Engine::Tween CreateAnimation() override;

private:
    bool _warned = false;
};
