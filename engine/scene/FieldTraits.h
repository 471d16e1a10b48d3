#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace Engine {

// How a field's JSON value is read. Specialise FieldTraits<T> with
//   static void Read(const nlohmann::json& value, T& out, LoadContext& ctx);
// for a new field type; call ctx.Fail for a value of the wrong kind.
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
void ReadField(const nlohmann::json& value, T& out, LoadContext& ctx) {
    FieldTraits<T>::Read(value, out, ctx);
}

// Reads member `name` of `object` into `out` when present; a required member that is absent fails.
template <class T>
void ReadMember(const nlohmann::json& object, const char* name, T& out, LoadContext& ctx, bool required = false) {
    auto it = object.find(name);
    if (it == object.end()) {
        if (required) ctx.Fail(std::string("missing member \"") + name + "\"");
        return;
    }
    LoadContext::Scope scope(ctx, name);
    FieldTraits<T>::Read(*it, out, ctx);
}

template <>
struct FieldTraits<bool> {
    static void Read(const nlohmann::json& v, bool& out, LoadContext& ctx) {
        if (!v.is_boolean()) ctx.Fail("expected true or false");
        out = v.get<bool>();
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        if (!v.is_number_integer()) ctx.Fail("expected a whole number");
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) ctx.Fail("number out of range");
            out = static_cast<T>(u);
            return;
        }
        auto i = v.get<int64_t>();
        if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
            ctx.Fail("number out of range");
        }
        out = static_cast<T>(i);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        if (!v.is_number()) ctx.Fail("expected a number");
        out = v.get<T>();
    }
};

// Enumerations are written as their integer values.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        std::underlying_type_t<T> raw{};
        FieldTraits<std::underlying_type_t<T>>::Read(v, raw, ctx);
        out = static_cast<T>(raw);
    }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& v, std::string& out, LoadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a string");
        out = v.get<std::string>();
    }
};

namespace detail {
inline void ReadFloats(const nlohmann::json& v, float* out, size_t minCount, size_t maxCount, LoadContext& ctx) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        ctx.Fail("expected an array of " + std::to_string(minCount) +
                 (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) ctx.Fail("expected an array of numbers");
        out[i] = v[i].get<float>();
    }
}
}  // namespace detail

template <>
struct FieldTraits<Vector2> {
    static void Read(const nlohmann::json& v, Vector2& out, LoadContext& ctx) {
        float f[2];
        detail::ReadFloats(v, f, 2, 2, ctx);
        out = {f[0], f[1]};
    }
};
template <>
struct FieldTraits<Vector3> {
    static void Read(const nlohmann::json& v, Vector3& out, LoadContext& ctx) {
        float f[3];
        detail::ReadFloats(v, f, 3, 3, ctx);
        out = {f[0], f[1], f[2]};
    }
};
template <>
struct FieldTraits<Vector4> {
    static void Read(const nlohmann::json& v, Vector4& out, LoadContext& ctx) {
        float f[4];
        detail::ReadFloats(v, f, 4, 4, ctx);
        out = {f[0], f[1], f[2], f[3]};
    }
};
// Three numbers are Euler angles in degrees; four are x, y, z, w.
template <>
struct FieldTraits<Quaternion> {
    static void Read(const nlohmann::json& v, Quaternion& out, LoadContext& ctx) {
        float f[4] = {0, 0, 0, 1};
        detail::ReadFloats(v, f, 3, 4, ctx);
        out = v.size() == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion(f[0], f[1], f[2], f[3]).normalized();
    }
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB[AA]".
template <>
struct FieldTraits<Color> {
    static void Read(const nlohmann::json& v, Color& out, LoadContext& ctx) {
        if (v.is_string()) {
            if (!Color::TryParseHtml(v.get<std::string>(), out)) ctx.Fail("not a colour: " + v.get<std::string>());
            return;
        }
        float f[4] = {0, 0, 0, 1};
        detail::ReadFloats(v, f, 3, 4, ctx);
        out = {f[0], f[1], f[2], f[3]};
    }
};
// { "center": [x,y,z], "size": [x,y,z] }
template <>
struct FieldTraits<Bounds> {
    static void Read(const nlohmann::json& v, Bounds& out, LoadContext& ctx) {
        if (!v.is_object()) ctx.Fail("expected { \"center\": [...], \"size\": [...] }");
        Vector3 c, s;
        ReadMember(v, "center", c, ctx, true);
        ReadMember(v, "size", s, ctx, true);
        out = Bounds(c, s);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const nlohmann::json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected an array");
        // Sized first so that deferred references into the elements stay valid.
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            LoadContext::Scope scope(ctx, i);
            FieldTraits<T>::Read(v[i], out[i], ctx);
        }
    }
};

// Object members become map entries; integer keys are written as decimal member names.
template <class K, class T>
struct FieldTraits<std::map<K, T>> {
    static void Read(const nlohmann::json& v, std::map<K, T>& out, LoadContext& ctx) {
        if (!v.is_object()) ctx.Fail("expected an object");
        out.clear();
        for (auto it = v.begin(); it != v.end(); ++it) {
            LoadContext::Scope scope(ctx, it.key());
            K key{};
            if constexpr (std::is_same_v<K, std::string>) {
                key = it.key();
            } else {
                try {
                    size_t used = 0;
                    long long raw = std::stoll(it.key(), &used);
                    if (used != it.key().size()) ctx.Fail("not a number key");
                    key = static_cast<K>(raw);
                } catch (const std::logic_error&) {
                    ctx.Fail("not a number key");
                }
            }
            FieldTraits<T>::Read(it.value(), out[key], ctx);
        }
    }
};

namespace detail {
// Resolves {"ref": path, "component": type} to a component of type T (or the object itself).
template <class T>
T* ResolveRef(const nlohmann::json& v, LoadContext& ctx) {
    const std::string path = v["ref"].get<std::string>();
    GameObject* object = ctx.FindObject(path);
    if (!object) ctx.Fail("no object \"" + path + "\" in this file");
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else {
        std::string typeName = v.contains("component") && v["component"].is_string() ? v["component"].get<std::string>() : "";
        for (auto& c : object->components()) {
            if (!typeName.empty() && c->typeName() != typeName) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        ctx.Fail("object \"" + path + "\" has no " + (typeName.empty() ? "matching" : "\"" + typeName + "\"") +
                 " component of the field's type");
    }
}
}  // namespace detail

// { "ref": "object/path" } or { "ref": "object/path", "component": "Type" }; null leaves it empty.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const nlohmann::json& v, Ref<T>& out, LoadContext& ctx) {
        out.Reset();
        if (v.is_null()) return;
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) ctx.Fail("expected { \"ref\": \"path\" }");
        nlohmann::json copy = v;
        Ref<T>* target = &out;
        ctx.Defer([copy, target, &ctx] { target->Reset(detail::ResolveRef<T>(copy, ctx)); });
    }
};

// { "template": "loot/wood" }; null leaves it empty.
template <>
struct FieldTraits<TemplateRef> {
    static void Read(const nlohmann::json& v, TemplateRef& out, LoadContext& ctx) {
        out.reset();
        if (v.is_null()) return;
        if (!v.is_object() || !v.contains("template") || !v["template"].is_string()) {
            ctx.Fail("expected { \"template\": \"id\" }");
        }
        try {
            out = ctx.world().templates().Get(v["template"].get<std::string>());
        } catch (const LoadError& e) {
            ctx.Fail(std::string("bad template reference: ") + e.what());
        }
    }
};

// A shared data record: { "asset": "units/skeleton" }; null leaves it empty.
template <class T>
using AssetRef = std::shared_ptr<const T>;

template <class T>
struct FieldTraits<std::shared_ptr<const T>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<const T>& out, LoadContext& ctx) {
        out.reset();
        if (v.is_null()) return;
        if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string()) ctx.Fail("expected { \"asset\": \"id\" }");
        try {
            out = ctx.world().assets().template Get<T>(v["asset"].get<std::string>());
        } catch (const LoadError& e) {
            ctx.Fail(std::string("bad asset reference: ") + e.what());
        }
    }
};

}  // namespace Engine
