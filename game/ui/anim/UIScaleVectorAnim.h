#pragma once

#include "engine/core/Vector.h"
#include "game/ui/anim/UIElement.h"

// Scales the object between two vectors; it can hold the object's breathing while it plays.
class UIScaleVectorAnim : public UIElement {
public:
    Engine::Vector3 startScale = Engine::Vector3::zero();
    Engine::Vector3 endScale = Engine::Vector3::one();
    bool checkYoyo = false;

    static void RegisterFields(Engine::TypeBinding<UIScaleVectorAnim>& b);

    void Setup() override;
    Engine::Tween CreateAnimation() override;
};
