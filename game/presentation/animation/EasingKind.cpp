/*
 * Turns a stored easing kind into a plain function of start, end and progress. Most kinds resolve
 * to an instance of Standard, which takes the curve's shape from the engine's table, while Linear
 * and Spring are computed here. A caller can fetch the pointer once, as FromToAnimation does in
 * Start, and skip the switch afterwards.
 */
#include "game/presentation/animation/EasingKind.h"

#include "engine/time/Ease.h"

#include <cmath>
#include <numbers>

namespace {

// The curve is a template argument because Function is a bare pointer with no room for captured
// state: each Ease yields its own function with the same signature.
template <Engine::Ease E>
float Standard(float start, float end, float value) {
    // With InQuad, going from 10 to 20 at progress 0.5 gives 12.5, since 0.5 squared is 0.25.
    return start + (end - start) * Engine::Easing::Evaluate(E, value);
}

}  // namespace

float EasingFunction::Linear(float start, float end, float value) { return start + (end - start) * value; }

float EasingFunction::Spring(float start, float end, float value) {
    const float t = value;
    // Exact at both ends: 0 gives 0, and 1 gives 1 because the sine term fades to nothing. At 0.5
    // the result is about 1.05, already past the end. Progress must not exceed 1, as a negative
    // base with the power 2.2 yields NaN.
    const float shaped = (std::sin(t * std::numbers::pi_v<float> * (0.2f + 2.5f * t * t * t)) *
                              std::pow(1.0f - t, 2.2f) +
                          t) *
                         (1.0f + 1.2f * (1.0f - t));
    return start + (end - start) * shaped;
}

EasingFunction::Function EasingFunction::GetEasingFunction(EasingKind kind) {
    using Engine::Ease;
    switch (kind) {
        case EasingKind::EaseInQuad: return Standard<Ease::InQuad>;
        case EasingKind::EaseOutQuad: return Standard<Ease::OutQuad>;
        case EasingKind::EaseInOutQuad: return Standard<Ease::InOutQuad>;
        case EasingKind::EaseInCubic: return Standard<Ease::InCubic>;
        case EasingKind::EaseOutCubic: return Standard<Ease::OutCubic>;
        case EasingKind::EaseInOutCubic: return Standard<Ease::InOutCubic>;
        case EasingKind::EaseInQuart: return Standard<Ease::InQuart>;
        case EasingKind::EaseOutQuart: return Standard<Ease::OutQuart>;
        case EasingKind::EaseInOutQuart: return Standard<Ease::InOutQuart>;
        case EasingKind::EaseInQuint: return Standard<Ease::InQuint>;
        case EasingKind::EaseOutQuint: return Standard<Ease::OutQuint>;
        case EasingKind::EaseInOutQuint: return Standard<Ease::InOutQuint>;
        case EasingKind::EaseInSine: return Standard<Ease::InSine>;
        case EasingKind::EaseOutSine: return Standard<Ease::OutSine>;
        case EasingKind::EaseInOutSine: return Standard<Ease::InOutSine>;
        case EasingKind::EaseInExpo: return Standard<Ease::InExpo>;
        case EasingKind::EaseOutExpo: return Standard<Ease::OutExpo>;
        case EasingKind::EaseInOutExpo: return Standard<Ease::InOutExpo>;
        case EasingKind::EaseInCirc: return Standard<Ease::InCirc>;
        case EasingKind::EaseOutCirc: return Standard<Ease::OutCirc>;
        case EasingKind::EaseInOutCirc: return Standard<Ease::InOutCirc>;
        case EasingKind::Linear: return Linear;
        case EasingKind::Spring: return Spring;
        case EasingKind::EaseInBounce: return Standard<Ease::InBounce>;
        case EasingKind::EaseOutBounce: return Standard<Ease::OutBounce>;
        case EasingKind::EaseInOutBounce: return Standard<Ease::InOutBounce>;
        case EasingKind::EaseInBack: return Standard<Ease::InBack>;
        case EasingKind::EaseOutBack: return Standard<Ease::OutBack>;
        case EasingKind::EaseInOutBack: return Standard<Ease::InOutBack>;
        case EasingKind::EaseInElastic: return Standard<Ease::InElastic>;
        case EasingKind::EaseOutElastic: return Standard<Ease::OutElastic>;
        case EasingKind::EaseInOutElastic: return Standard<Ease::InOutElastic>;
    }
    // The switch has no default label, so a compiler can warn when a newly added kind lacks a
    // case; such a kind would end up here.
    return Linear;
}
