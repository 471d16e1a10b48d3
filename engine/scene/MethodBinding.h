#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Vector.h"

namespace Engine {

class Component;

// The one argument a scene-bound call may pass: nothing, a bool, an int, a float, a string or a 2D
// vector (the value events of sliders and scroll views).
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Vector2>;

enum class MethodArgKind { None = 0, Bool, Int, Float, String, Vector2 };

const char* MethodArgKindName(MethodArgKind kind);

// A component operation that scene files may name in an authored event.
struct MethodBinder {
    MethodArgKind kind = MethodArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

namespace detail {
template <class A>
constexpr MethodArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return MethodArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return MethodArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return MethodArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return MethodArgKind::String;
    else if constexpr (std::is_same_v<D, Vector2>) return MethodArgKind::Vector2;
    else static_assert(sizeof(A) == 0, "scene-bound methods take nothing, bool, int, float, string or Vector2");
}
}  // namespace detail

}  // namespace Engine
