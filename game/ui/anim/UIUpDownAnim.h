#pragma once

#include "engine/core/Vector.h"
#include "game/ui/anim/UIElement.h"

// An endless float of the object's anchored position; a continuous one goes on where it was.
class UIUpDownAnim : public UIElement {
public:
    bool relative = true;
    bool loop = true;
    bool continous = true;
    Engine::Vector2 moveTo;
    Engine::Vector2 moveFrom;

    static void RegisterFields(Engine::TypeBinding<UIUpDownAnim>& b);

    Engine::Tween CreateAnimation() override;
};
