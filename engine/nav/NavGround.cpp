#include "engine/nav/NavGround.h"

#include "engine/nav/NavBox.h"

namespace Engine {

std::array<Vector3, 8> NavGround::WorldCorners() const {
    return NavBoxCorners(transform(), size);
}
Bounds NavGround::worldBounds() const {
    return NavBoxBounds(WorldCorners());
}

} // namespace Engine
