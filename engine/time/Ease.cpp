/*
 * Maps an Ease value to a plain function that turns progress from 0 to 1 into eased progress, and
 * to its name. Get and Name both go through Index into one constant table, so there is no mutable
 * state and no setup order. Out curves are their In curves turned around, 1 - In(1 - t), and
 * in-out curves join two half-size pieces at t = 0.5.
 */
#include "engine/time/Ease.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

// Every curve shares this two-argument signature so that one table can hold them; only the Back
// curves let the second argument change the result.
float Linear(float t, float) {
    return t;
}
float InSine(float t, float) {
    return 1.0f - std::cos(t * kHalfPi);
}
float OutSine(float t, float) {
    return std::sin(t * kHalfPi);
}
float InOutSine(float t, float) {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}
float InQuad(float t, float) {
    return t * t;
}
float OutQuad(float t, float) {
    return -t * (t - 2.0f);
}
float InOutQuad(float t, float) {
    if (t < 0.5f) return 2.0f * t * t;
    // Expanded form of 1 - 2(1 - t)^2, which meets the first half at 0.5.
    return -2.0f * t * t + 4.0f * t - 1.0f;
}
float InCubic(float t, float) {
    return t * t * t;
}
float OutCubic(float t, float) {
    float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float InOutCubic(float t, float) {
    if (t < 0.5f) return 4.0f * t * t * t;
    // u runs from -1 to 0 over the second half, so the curve starts at 0.5 * -1 + 1 = 0.5, where
    // the first half stopped.
    float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u + 1.0f;
}
float InQuart(float t, float) {
    return t * t * t * t;
}
float OutQuart(float t, float) {
    float u = t - 1.0f;
    return 1.0f - u * u * u * u;
}
float InOutQuart(float t, float) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}
float InQuint(float t, float) {
    return t * t * t * t * t;
}
float OutQuint(float t, float) {
    float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float InOutQuint(float t, float) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u * u * u + 1.0f;
}
float InExpo(float t, float) {
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to an exact
    // 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float OutExpo(float t, float) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float InOutExpo(float t, float) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
    return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
}
float InCirc(float t, float) {
    // The clamp keeps the root real when t overshoots: at t = 1.1 the inner term is -0.21, and the
    // result is 1 instead of NaN.
    return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
}
float OutCirc(float t, float) {
    float u = t - 1.0f;
    return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
}
float InOutCirc(float t, float) {
    if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
    float u = 2.0f * t - 2.0f;
    return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f);
}

// Elastic with amplitude 1 and period 0.3 (0.45 for in-out).
float ElasticShape(float t, float period) {
    // A quarter-period shift puts the sine at -1 when t = 1, where the growing envelope is also 1.
    // The callers subtract or add this shape accordingly, so InElastic approaches 1 there.
    float s = period / 4.0f;
    return std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * (2.0f * kPi) / period);
}
float InElastic(float t, float) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return -ElasticShape(t, 0.3f);
}
float OutElastic(float t, float) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return 1.0f + ElasticShape(1.0f - t, 0.3f);
}
float InOutElastic(float t, float) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // At t = 0.5 both halves evaluate the shape at 1, which is -1, and so meet at 0.5.
    if (t < 0.5f) return -0.5f * ElasticShape(2.0f * t, 0.45f);
    return 1.0f + 0.5f * ElasticShape(2.0f - 2.0f * t, 0.45f);
}

float InBack(float t, float s) {
    // For positive s the curve dips below 0 until t = s / (s + 1), then still ends at 1. With s =
    // 1, t = 0.25 gives 0.0625 * (0.5 - 1) = -0.03125.
    return t * t * ((s + 1.0f) * t - s);
}
float OutBack(float t, float s) {
    float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
float InOutBack(float t, float s) {
    float k = s * 1.525f;
    if (t < 0.5f) {
        float u = 2.0f * t;
        return 0.5f * (u * u * ((k + 1.0f) * u - k));
    }
    float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
}

float OutBounce(float t, float) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // Since n = d * d, this first arc reaches 1 exactly at t = 1 / d. Each later arc is the same
    // parabola recentred on its own midpoint and raised so that its edges touch 1: the second
    // spans 0.5 / d either side, a depth of 0.25, hence 0.75.
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t, float s) {
    return 1.0f - OutBounce(1.0f - t, s);
}
float InOutBounce(float t, float s) {
    if (t < 0.5f) return 0.5f * InBounce(2.0f * t, s);
    return 0.5f * OutBounce(2.0f * t - 1.0f, s) + 0.5f;
}

struct Entry {
    Easing::Function function;
    const char* name;
};

// Rows are looked up by the numeric value of Ease, so they must follow the enum's order. The
// assertion below catches a wrong row count but not two swapped rows.
constexpr Entry kTable[] = {
    {OutQuad, "Unset"},         {Linear, "Linear"},
    {InSine, "InSine"},         {OutSine, "OutSine"},
    {InOutSine, "InOutSine"},   {InQuad, "InQuad"},
    {OutQuad, "OutQuad"},       {InOutQuad, "InOutQuad"},
    {InCubic, "InCubic"},       {OutCubic, "OutCubic"},
    {InOutCubic, "InOutCubic"}, {InQuart, "InQuart"},
    {OutQuart, "OutQuart"},     {InOutQuart, "InOutQuart"},
    {InQuint, "InQuint"},       {OutQuint, "OutQuint"},
    {InOutQuint, "InOutQuint"}, {InExpo, "InExpo"},
    {OutExpo, "OutExpo"},       {InOutExpo, "InOutExpo"},
    {InCirc, "InCirc"},         {OutCirc, "OutCirc"},
    {InOutCirc, "InOutCirc"},   {InElastic, "InElastic"},
    {OutElastic, "OutElastic"}, {InOutElastic, "InOutElastic"},
    {InBack, "InBack"},         {OutBack, "OutBack"},
    {InOutBack, "InOutBack"},   {InBounce, "InBounce"},
    {OutBounce, "OutBounce"},   {InOutBounce, "InOutBounce"},
};
static_assert(sizeof(kTable) / sizeof(kTable[0]) == static_cast<size_t>(Ease::Count));

size_t Index(Ease ease) {
    // A negative value wraps to a huge unsigned one, so a single comparison sends both kinds of
    // out-of-range input to row 0, which eases as OutQuad.
    auto i = static_cast<size_t>(ease);
    return i < static_cast<size_t>(Ease::Count) ? i : 0;
}

} // namespace

Easing::Function Easing::Get(Ease ease) {
    return kTable[Index(ease)].function;
}
const char* Easing::Name(Ease ease) {
    return kTable[Index(ease)].name;
}

} // namespace Engine
