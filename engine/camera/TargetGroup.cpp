/*
 * Reduces a set of weighted members to one point and one box, reading their current positions at
 * each call.
 */
#include "engine/camera/TargetGroup.h"

#include "engine/scene/ComponentRegistry.h"

#include <cmath>

namespace Engine {

void TargetGroup::RegisterFields(TypeBinding<TargetGroup>& b) {
    b.Field("targets", &TargetGroup::targets);
}

Vector3 TargetGroup::Center() const {
    Vector3 sum;
    float weights = 0.0f;
    for (const Member& m : targets) {
        if (!m.target || m.weight <= 0.0f) continue;
        sum += m.target->position() * m.weight;
        weights += m.weight;
    }
    // Weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. Negative weights were skipped, so they
    // cannot cancel the sum to zero.
    return weights > 0.0f ? sum / weights : transform().position();
}

Bounds TargetGroup::BoundingBox() const {
    bool any = false;
    Bounds box(transform().position(), Vector3::zero());
    for (const Member& m : targets) {
        if (!m.target || m.weight <= 0.0f) continue;
        // The size is a full diameter, and a negative radius counts as 0.
        Bounds sphere(m.target->position(), Vector3::one() * (std::fmax(m.radius, 0.0f) * 2.0f));
        if (any) {
            box.Encapsulate(sphere);
        } else {
            // The first member replaces the placeholder box; encapsulating it instead would pull
            // in this object's own position.
            box = sphere;
            any = true;
        }
    }
    return box;
}

} // namespace Engine
