#pragma once

#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Walkable ground: a box of `size` centred on its object's transform (rotated and scaled with it);
// a size.y of 0 makes it a plane. Its upward faces are walkable.
class NavGround : public Component {
public:
    Vector3 size{10, 0, 10};

    // The box's corners in world space (bottom four first, then the top four).
    std::array<Vector3, 8> WorldCorners() const;
    Bounds worldBounds() const;

    static void RegisterFields(TypeBinding<NavGround>& b) { b.Field("size", &NavGround::size); }
};

} // namespace Engine
