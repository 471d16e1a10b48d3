#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Tween.h"

// Scale pop-ins and pop-outs and tween-completion actions, all in scaled game time.
class TweenHelpers {
public:
    static Engine::Tween ToggleWithScaleAnim(Engine::Transform& transform, bool on, bool handleGOActivation,
                                             float defaultScale);
    static Engine::Tween DestroyOnComplete(Engine::Tween tween, Engine::GameObject* target);
    static Engine::Tween DisableOnComplete(Engine::Tween tween, Engine::GameObject* target);
};
