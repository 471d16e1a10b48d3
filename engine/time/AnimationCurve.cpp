/*
 * Keeps a list of keys in time order and blends between neighbours to answer a value for a time.
 * The constructor, AddKey and MoveKey all maintain that order, which the binary searches depend
 * on. Read builds a whole curve from JSON through the same constructor, so a file may list its
 * keys unsorted.
 */
#include "engine/time/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
bool Earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), Earlier);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // A time strictly between the end keys has a neighbour on each side, so next - 1 is valid.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, while s runs from 0 to 1 across the segment, hence the
    // factor dt. Keys (0, 0) and (2, 10) with flat tangents give 5 at time 1; an outTangent of 1
    // on the first adds 0.125 * 2 * 1 = 0.25.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::upper_bound(_keys.begin(), _keys.end(), key, Earlier);
    return static_cast<int>(_keys.insert(it, key) - _keys.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) return -1;
    // Erasing first makes the returned index count without the old key: with times 0, 1, 2, moving
    // index 0 to 1.5 returns 1.
    _keys.erase(_keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) _keys.erase(_keys.begin() + index);
}

void FieldTraits<AnimationCurve>::Read(const nlohmann::json& value, AnimationCurve& out, LoadContext& ctx) {
    if (!value.is_object() || !value.contains("curve"))
        ctx.Fail("expected { \"curve\": [[t, v, in, out], ...] }");
    const auto& list = value["curve"];
    if (!list.is_array()) ctx.Fail("expected \"curve\" to be an array of [t, v, in, out] keys");
    std::vector<Keyframe> keys;
    for (const auto& k : list) {
        float f[4] = {0, 0, 0, 0};
        detail::ReadFloats(k, f, 4, 4, ctx);
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    out = AnimationCurve(std::move(keys));
}

} // namespace Engine
