#pragma once

#include "engine/core/Vector.h"
#include "engine/time/TweenCore.h"
#include "game/ui/anim/UIElement.h"

// Moves the object's anchored position from one place to another, after an initial pause.
class UIMoveAnim : public UIElement {
public:
    Engine::Vector2 moveTo;
    Engine::Vector2 moveFrom;
    bool moveToInitial = false;
    Engine::LoopType loopType = Engine::LoopType::Yoyo;
    int loopCount = 1;
    float initialDelay = 0.0f;

    static void RegisterFields(Engine::TypeBinding<UIMoveAnim>& b);

    Engine::Tween CreateAnimation() override;
};
