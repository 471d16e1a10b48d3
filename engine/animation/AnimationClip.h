#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldTraits.h"

namespace Engine {

// How a legacy clip behaves at its end.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// A named clip without curves: what plays and for how long.
struct AnimationClip {
    std::string name;
    float length = 1.0f; // seconds
    WrapMode wrapMode = WrapMode::Default;
    bool legacy = true;
};

// A clip is written as its name, or as { "name": ..., "length": s, "wrapMode": n }.
template <> struct FieldTraits<AnimationClip> {
    static void Read(const nlohmann::json& v, AnimationClip& out, LoadContext& ctx) {
        out = AnimationClip{};
        if (v.is_string()) {
            out.name = v.get<std::string>();
            return;
        }
        if (!v.is_object()) ctx.Fail("expected a clip name or { \"name\": ... }");
        ReadMember(v, "name", out.name, ctx, true);
        ReadMember(v, "length", out.length, ctx);
        ReadMember(v, "wrapMode", out.wrapMode, ctx);
        if (out.length < 0.0f) ctx.Fail("a clip length cannot be negative");
    }
};

} // namespace Engine
