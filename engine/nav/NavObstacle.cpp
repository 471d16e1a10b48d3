/*
 * Shares its box maths with NavGround, so both list corners in the same order.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/nav/NavBox.h"

namespace Engine {

std::array<Vector3, 8> NavObstacle::WorldCorners() const {
    return NavBoxCorners(transform(), size);
}
Bounds NavObstacle::worldBounds() const {
    return NavBoxBounds(WorldCorners());
}

} // namespace Engine
