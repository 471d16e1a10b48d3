#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/scene/FieldTraits.h"

namespace Engine {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0.0f;
};
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// Colour and alpha keys over 0..1, blended linearly; no keys read as opaque white.
class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    Color Evaluate(float time) const;
};

// A particle colour: one colour, or a gradient sampled over the system's cycle.
struct MinMaxGradient {
    enum class Mode { Color = 0, Gradient = 1 };
    Mode mode = Mode::Color;
    Color color = Color::white();
    Gradient gradient;

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : color(c) {}
    MinMaxGradient(const Gradient& g) : mode(Mode::Gradient), gradient(g) {}
    Color Evaluate(float time) const { return mode == Mode::Color ? color : gradient.Evaluate(time); }
};

// { "colorKeys": [[r,g,b,time], ...], "alphaKeys": [[alpha,time], ...] }
template <> struct FieldTraits<Gradient> {
    static void Read(const nlohmann::json& v, Gradient& out, LoadContext& ctx);
};

// A colour as Color reads it, or a gradient object.
template <> struct FieldTraits<MinMaxGradient> {
    static void Read(const nlohmann::json& v, MinMaxGradient& out, LoadContext& ctx) {
        if (v.is_object()) {
            Gradient g;
            FieldTraits<Gradient>::Read(v, g, ctx);
            out = MinMaxGradient(g);
            return;
        }
        Color c;
        FieldTraits<Color>::Read(v, c, ctx);
        out = MinMaxGradient(c);
    }
};

} // namespace Engine
