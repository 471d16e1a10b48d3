/*
 * Holds the settings for a fade between two alpha values, played through UIElement.
 */
#pragma once

#include "game/ui/anim/UIElement.h"

// Fades the object's canvas group.
class UIFadeAnim : public UIElement {
public:
    float startingAlpha = 0.0f;
    float finalAlpha = 1.0f;
    // When set, finalAlpha is overwritten each time the tween is made.
    bool useCurrentlySetAsFinal = false;
    bool instantSet = true;

    static void RegisterFields(Engine::TypeBinding<UIFadeAnim>& b);

    Engine::Tween CreateAnimation() override;

private:
    bool _warned = false;
};
