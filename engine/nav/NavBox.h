#pragma once

#include <array>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Vector.h"

namespace Engine {

class World;

// A ground or obstacle box of the scene as the tile builder sees it.
struct NavBox {
    std::array<Vector3, 8> corners; // bottom four, then top four, same order
    Bounds bounds;
    bool walkable = false;
};

// Corners of a box of `size` centred on the origin of `transform`, in world space.
std::array<Vector3, 8> NavBoxCorners(const class Transform& transform, Vector3 size);
Bounds NavBoxBounds(const std::array<Vector3, 8>& corners);

// The enabled grounds (first) and obstacles of the world, in scene order.
std::vector<NavBox> CollectNavBoxes(const World& world);

} // namespace Engine
