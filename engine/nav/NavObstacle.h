#pragma once

#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// A box of `size` centred on its object's transform that nobody walks through. Changes reach the mesh
// only on NavWorld::Scan or UpdateGraphs over the box's bounds (disable or destroy it first to open
// the way).
class NavObstacle : public Component {
public:
    Vector3 size{1, 1, 1};

    std::array<Vector3, 8> WorldCorners() const;
    Bounds worldBounds() const;

    static void RegisterFields(TypeBinding<NavObstacle>& b) { b.Field("size", &NavObstacle::size); }
};

} // namespace Engine
