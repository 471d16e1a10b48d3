#pragma once

#include <cmath>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace Engine {

// NaN or infinite values would poison layout and hit tests: setters refuse them with a logged error.
bool RefuseNonFinite(std::string_view what, float value);
bool RefuseNonFinite(std::string_view what, Vector2 value);
bool RefuseNonFinite(std::string_view what, Vector3 value);
bool RefuseNonFinite(std::string_view what, Color value);

}  // namespace Engine
