#pragma once

#include <cstdint>

namespace Engine {

// The standard easing curves. The numbers are stable (content stores them); Unset means the
// default, out-quad.
enum class Ease : int32_t {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// One shared table of easing functions for tweens and the game's own animation components.
// Every function maps 0 to 0 and 1 to 1; back and elastic overshoot in between.
class Easing {
public:
    static constexpr float defaultOvershoot = 1.70158f;
    static constexpr Ease defaultEase = Ease::OutQuad;

    // t: normalised time (not clamped). overshoot: how far the back eases go past the ends.
    using Function = float (*)(float t, float overshoot);

    static Function Get(Ease ease);
    static float Evaluate(Ease ease, float t, float overshoot = defaultOvershoot) {
        return Get(ease)(t, overshoot);
    }
    // Stable text name ("OutQuad"), for logs and tests.
    static const char* Name(Ease ease);
};

} // namespace Engine
