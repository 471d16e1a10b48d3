/*
 * Tween kinds that turn the time within a cycle into a value and pass it to a setter. Startup
 * reads the start through the getter once, and Apply then computes from the stored endpoints
 * rather than from the last value written, so rounding does not build up and outside changes to
 * the property are overwritten. The overloads for interpolation and relative ends let one template
 * serve numbers, vectors, colours and rotations. After ReleaseCallbacks neither Startup nor Apply
 * may use the callbacks, because calling an empty std::function throws.
 */
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Vector.h"
#include "engine/time/TweenCore.h"

// Engine-internal tween kinds behind the Tweens factory functions.
namespace Engine::detail {

// t is not clamped in these overloads, since overshooting eases and incremental loops go beyond 1:
// Interpolate(2, 6, 1.5) gives 8.
inline float Interpolate(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline Vector4 Interpolate(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
inline Color Interpolate(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The unclamped slerp keeps turning past b when t exceeds 1, as the other overloads do.
inline Quaternion Interpolate(Quaternion a, Quaternion b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
}

inline float AddRelative(float a, float b) {
    return a + b;
}
inline Vector2 AddRelative(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector3 AddRelative(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector4 AddRelative(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Color AddRelative(Color a, Color b) {
    return a + b;
}
// Rotations combine by multiplication, and the order matters: b is the right-hand factor.
inline Quaternion AddRelative(Quaternion a, Quaternion b) {
    return a * b;
}

// From the start value (read when the delay ends) to the end value through a getter/setter pair.
template <class T> class PropertyTween : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T startValue{};
    T endValue{};

    // Swaps the roles of the ends: the given value becomes the start and the current value the
    // end. With current 5 and endValue 2 it plays from 2 to 5, or from 7 to 5 when relative. The
    // start must be computed before endValue is overwritten.
    void ApplyFrom() override {
        if (started || fromApplied) return;
        T current = getter();
        startValue = relative ? AddRelative(current, endValue) : endValue;
        endValue = current;
        fromApplied = true;
        if (TargetAlive()) setter(startValue);
    }
    void ReleaseCallbacks() override {
        TweenCore::ReleaseCallbacks();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    void Startup() override {
        // ApplyFrom has already fixed both ends; going on would add a relative offset a second
        // time.
        if (fromApplied) return;
        startValue = getter();
        if (relative) endValue = AddRelative(startValue, endValue);
    }
    void Apply(float time, int cycle) override {
        float e = Progress(time, cycle);
        // Each completed cycle adds the whole distance again: from 0 to 10, progress 0.5 in cycle
        // 2 gives e = 2.5 and the value 25.
        if (loopType == LoopType::Incremental) e += static_cast<float>(cycle);
        setter(Interpolate(startValue, endValue, e));
    }
};

// Moves to `end` along `jumps` parabolic arcs of height `power`.
class JumpTween : public TweenCore {
public:
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    Vector3 start, end;
    float power = 0.0f;
    int jumps = 1;

    void ReleaseCallbacks() override {
        TweenCore::ReleaseCallbacks();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    void Startup() override {
        start = getter();
        if (relative) end = AddRelative(start, end);
    }
    void Apply(float time, int cycle) override {
        // A zero duration goes straight to the end instead of dividing by zero.
        float k = duration > 0.0f ? time / duration : 1.0f;
        if (loopType == LoopType::Yoyo && (cycle & 1)) k = 1.0f - k;
        Vector3 p = Interpolate(start, end, Easing::Evaluate(ease, k, overshoot));
        float f = k * static_cast<float>(jumps);
        float arc = f - std::floor(f);
        if (k >= 1.0f) arc = 0.0f;
        // The height follows plain time, not the ease, and peaks at power when arc is 0.5. With 2
        // jumps, k = 0.25 gives f = 0.5, the top of the first arc.
        p.y += power * 4.0f * arc * (1.0f - arc);
        setter(p);
    }
};

// Offsets from the start value that die out by the end: punches and shakes.
class OffsetTween : public TweenCore {
public:
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    Vector3 start;
    // Offset at eased progress e in [0, 1]; zero at 1.
    std::function<Vector3(float)> offset;

    void ReleaseCallbacks() override {
        TweenCore::ReleaseCallbacks();
        getter = nullptr;
        setter = nullptr;
        offset = nullptr;
    }

protected:
    void Startup() override {
        start = getter();
        // Runs after start is read, so an override can rely on it.
        Prepare();
    }
    virtual void Prepare() {}
    void Apply(float time, int cycle) override {
        float e = Progress(time, cycle);
        // At the end the start value is restored exactly, without calling offset.
        Vector3 o = e >= 1.0f ? Vector3::zero() : offset(e);
        setter(AddRelative(start, o));
    }
};

// A tween that only keeps time: intervals and delayed calls.
class IntervalTween : public TweenCore {
protected:
    void Apply(float, int) override {}
};

} // namespace Engine::detail
