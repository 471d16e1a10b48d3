/*
 * Measures the track in world space and finds points along it by distance. Waypoints are
 * transformed on every call, so the track follows its object's transform with no cache to refresh.
 */
#include "engine/camera/DollyPath.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace Engine {

void DollyPath::RegisterFields(TypeBinding<DollyPath>& b) {
    b.Field("waypoints", &DollyPath::waypoints);
}

float DollyPath::PathLength() const {
    float length = 0.0f;
    for (size_t i = 1; i < waypoints.size(); ++i) {
        length += Vector3::Distance(transform().TransformPoint(waypoints[i - 1]),
                                    transform().TransformPoint(waypoints[i]));
    }
    return length;
}

Vector3 DollyPath::EvaluatePosition(float normalized) const {
    if (waypoints.empty()) return transform().position();
    float remaining = Mathf::Clamp01(normalized) * PathLength();
    Vector3 from = transform().TransformPoint(waypoints[0]);
    for (size_t i = 1; i < waypoints.size(); ++i) {
        Vector3 to = transform().TransformPoint(waypoints[i]);
        float segment = Vector3::Distance(from, to);
        // With segments of length 3 and 1, 0.875 means 3.5 units: the first segment uses up 3, and
        // the rest falls halfway along the second. Repeated waypoints give a zero segment, which
        // must not be divided by.
        if (remaining <= segment && segment > 0.0f) return Vector3::Lerp(from, to, remaining / segment);
        remaining -= segment;
        from = to;
    }
    // Reached with a single waypoint, or when rounding leaves a little distance past the last
    // segment.
    return from;
}

} // namespace Engine
