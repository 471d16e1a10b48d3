#pragma once

#include <cstdint>

// The easing curves by the values content stores.
enum class EasingKind : int32_t {
    EaseInQuad = 0,
    EaseOutQuad = 1,
    EaseInOutQuad = 2,
    EaseInCubic = 3,
    EaseOutCubic = 4,
    EaseInOutCubic = 5,
    EaseInQuart = 6,
    EaseOutQuart = 7,
    EaseInOutQuart = 8,
    EaseInQuint = 9,
    EaseOutQuint = 10,
    EaseInOutQuint = 11,
    EaseInSine = 12,
    EaseOutSine = 13,
    EaseInOutSine = 14,
    EaseInExpo = 15,
    EaseOutExpo = 16,
    EaseInOutExpo = 17,
    EaseInCirc = 18,
    EaseOutCirc = 19,
    EaseInOutCirc = 20,
    Linear = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
};

// Easing functions of (start, end, progress), drawn from the engine's easing table.
class EasingFunction {
public:
    using Function = float (*)(float start, float end, float value);

    // An unknown stored value eases linearly.
    static Function GetEasingFunction(EasingKind kind);
    static float Linear(float start, float end, float value);
    // The table has no spring: a damped overshoot that settles on the end.
    static float Spring(float start, float end, float value);
};
