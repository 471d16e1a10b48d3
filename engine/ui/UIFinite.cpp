/*
 * Checks numbers and the components of vectors and colors; one NaN or infinity is enough to refuse
 * the whole value.
 */
#include "engine/ui/UIFinite.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Returns true so that the checks can log and report refusal in one expression. True means
// refused: the caller should leave its state unchanged.
bool Refuse(std::string_view what) {
    Log::Error("UI", std::string(what) + " refused: not a finite number");
    return true;
}
}  // namespace

bool RefuseNonFinite(std::string_view what, float value) {
    return std::isfinite(value) ? false : Refuse(what);
}
bool RefuseNonFinite(std::string_view what, Vector2 value) {
    return std::isfinite(value.x) && std::isfinite(value.y) ? false : Refuse(what);
}
bool RefuseNonFinite(std::string_view what, Vector3 value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) ? false : Refuse(what);
}
bool RefuseNonFinite(std::string_view what, Color value) {
    return std::isfinite(value.r) && std::isfinite(value.g) && std::isfinite(value.b) && std::isfinite(value.a)
               ? false
               : Refuse(what);
}

}  // namespace Engine
