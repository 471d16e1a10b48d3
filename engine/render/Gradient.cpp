/*
 * Samples colour keys and alpha keys as two separate lists, so the two may have different counts
 * and times, and loads both from JSON. Reading sorts each list by time and Evaluate relies on that
 * order, so keys pushed from code must already be in order.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace Engine {

namespace {
// Linear blend between the keys around t; before the first key the first, after the last the last.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25: three quarters of a,
            // one quarter of b.
            float span = b.time - a.time;
            float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return get(a) * (1.0f - f) + get(b) * f;
        }
    }
    return get(keys.back());
}
} // namespace

Color Gradient::Evaluate(float time) const {
    Vector3 rgb = Sample(colorKeys, time, Vector3{1, 1, 1}, [](const GradientColorKey& k) {
        return Vector3{k.color.r, k.color.g, k.color.b};
    });
    float alpha = Sample(alphaKeys, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.x, rgb.y, rgb.z, alpha};
}

void FieldTraits<Gradient>::Read(const nlohmann::json& v, Gradient& out, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected { \"colorKeys\": [...], \"alphaKeys\": [...] }");
    out = Gradient{};
    std::vector<Vector4> colors;
    std::vector<Vector2> alphas;
    ReadMember(v, "colorKeys", colors, ctx);
    ReadMember(v, "alphaKeys", alphas, ctx);
    // The fourth number is the time. Alpha is fixed at 1 because Evaluate takes it from alphaKeys
    // alone.
    for (auto& k : colors) out.colorKeys.push_back({Color(k.x, k.y, k.z, 1.0f), k.w});
    for (auto& k : alphas) out.alphaKeys.push_back({k.x, k.y});
    // Sampling walks keys in time order; content may list them in any order.
    std::stable_sort(out.colorKeys.begin(), out.colorKeys.end(),
                     [](auto& a, auto& b) { return a.time < b.time; });
    // Stable, so keys that share a time keep their listed order, which decides the two sides of a
    // hard step.
    std::stable_sort(out.alphaKeys.begin(), out.alphaKeys.end(),
                     [](auto& a, auto& b) { return a.time < b.time; });
}

} // namespace Engine
