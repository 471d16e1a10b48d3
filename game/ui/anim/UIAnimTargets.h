#pragma once

#include "engine/core/Vector.h"
#include "engine/time/Tween.h"

namespace Engine {
class CanvasGroup;
class Component;
class Transform;
} // namespace Engine

// What the animation components share: finding their canvas group, and tweens that start from a
// given value when they begin (the value may also have been written at once).
class UIAnimTargets {
public:
    // The object's canvas group; without one a single warning per component, then null.
    static Engine::CanvasGroup* GroupOrWarn(const Engine::Component& component, bool& warned);
    static Engine::Tween FadeFrom(Engine::CanvasGroup& group, float from, float to, float duration);
    static Engine::Tween ScaleFrom(Engine::Transform& transform, Engine::Vector3 from, Engine::Vector3 to,
                                   float duration);
};
