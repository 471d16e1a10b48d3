/*
 * Tests hasPath() first, so goal() is read only while a path exists.
 */
#include "engine/nav/IPathAgent.h"

#include <cmath>

namespace Engine {

bool IPathAgent::reachedEndOfPath() const {
    if (!hasPath()) return false;
    Vector3 d = goal() - transform().position();
    return std::sqrt(d.x * d.x + d.z * d.z) <= endReachedDistance;
}

} // namespace Engine
