/*
 * Rebuilds the ring's points on each SetRadius call; changing the fields alone does not redraw it.
 */
#include "game/presentation/effects/TargetCircle.h"

#include <cmath>
#include <numbers>

void TargetCircle::RegisterFields(Engine::TypeBinding<TargetCircle>& b) {
    b.Field("lineRenderer", &TargetCircle::lineRenderer)
        .Field("radius", &TargetCircle::radius)
        .Field("segments", &TargetCircle::segments);
}

void TargetCircle::SetRadius(float value) {
    radius = value;
    Engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    const int count = segments > 0 ? segments : 0;
    line->SetPositionCount(count);
    for (int i = 0; i < count; ++i) {
        // Four segments give 0, 90, 180 and 270 degrees; the first point is not repeated at the
        // end.
        const float degrees = static_cast<float>(i) * 360.0f / static_cast<float>(count);
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        line->SetPosition(i, Engine::Vector3(radius * std::sin(a), radius * std::cos(a), 0.0f));
    }
}
