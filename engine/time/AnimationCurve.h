#pragma once

#include <vector>

#include "engine/scene/FieldTraits.h"

namespace Engine {

// One key of a curve: a value at a time with the slopes arriving (in) and leaving (out).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A designer-authored curve: keys sorted by time, cubic Hermite between neighbours, clamped to the
// first and last key's value outside their range. An infinite tangent holds the left key's value
// (a step). An empty curve evaluates to 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (stable for equal times).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int index) const { return _keys.at(static_cast<size_t>(index)); }
    // Adds a key in time order; returns its index.
    int AddKey(Keyframe key);
    // Replaces key `index` (which may change its time) and returns its new index; -1 when out of range.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);

private:
    std::vector<Keyframe> _keys;
};

// Scene and data files write a curve as { "curve": [[time, value, inTangent, outTangent], ...] }.
template <> struct FieldTraits<AnimationCurve> {
    static void Read(const nlohmann::json& value, AnimationCurve& out, LoadContext& ctx);
};

} // namespace Engine
