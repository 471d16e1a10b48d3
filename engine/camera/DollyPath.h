#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;

// A track of straight segments through waypoints (in this object's local space) that a virtual camera
// can ride.
class DollyPath : public Component {
public:
    std::vector<Vector3> waypoints;

    static void RegisterFields(TypeBinding<DollyPath>& b);

    // World length of the track.
    float PathLength() const;
    // The world point a fraction of the track's length from its first waypoint (clamped to 0..1). A
    // track without waypoints is the object's position.
    Vector3 EvaluatePosition(float normalized) const;
};

} // namespace Engine
