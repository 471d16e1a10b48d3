#include "engine/scene/MethodBinding.h"

namespace Engine {

const char* MethodArgKindName(MethodArgKind kind) {
    switch (kind) {
    case MethodArgKind::None: return "nothing";
    case MethodArgKind::Bool: return "a bool";
    case MethodArgKind::Int: return "an int";
    case MethodArgKind::Float: return "a float";
    case MethodArgKind::String: return "a string";
    case MethodArgKind::Vector2: return "a 2D vector";
    }
    return "?";
}

}  // namespace Engine
