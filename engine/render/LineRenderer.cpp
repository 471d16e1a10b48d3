/*
 * Stores the points of a line and guards changes to them. A bad count or index leaves the points
 * as they were and logs a warning that names the object, while a bad read gives the origin
 * silently.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void LineRenderer::RegisterFields(TypeBinding<LineRenderer>& b) {
    RegisterRendererFields(b);
    b.Field("positions", &LineRenderer::_positions);
    b.Field("startWidth", &LineRenderer::startWidth);
    b.Field("endWidth", &LineRenderer::endWidth);
    b.Field("startColor", &LineRenderer::startColor);
    b.Field("endColor", &LineRenderer::endColor);
    b.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    b.Field("loop", &LineRenderer::loop);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Warning("render", "line on \"" + gameObject().name + "\": negative point count refused");
        return;
    }
    // Shrinking drops points from the end for good: going from 4 to 2 and back to 4 does not bring
    // points 2 and 3 back.
    _positions.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("render", "line on \"" + gameObject().name + "\" has no point " + std::to_string(index));
        return;
    }
    _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return _positions[static_cast<size_t>(index)];
}

} // namespace Engine
