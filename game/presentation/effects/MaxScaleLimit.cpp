/*
 * Trims the local scale from above on the axes whose limit flag is set. With limitX and maxX 2
 * alone, a scale of (3, 3, 1) becomes (2, 3, 1).
 */
#include "game/presentation/effects/MaxScaleLimit.h"

#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

void MaxScaleLimit::RegisterFields(Engine::TypeBinding<MaxScaleLimit>& b) {
    b.Field("limitX", &MaxScaleLimit::limitX)
        .Field("maxX", &MaxScaleLimit::maxX)
        .Field("limitY", &MaxScaleLimit::limitY)
        .Field("maxY", &MaxScaleLimit::maxY)
        .Field("limitZ", &MaxScaleLimit::limitZ)
        .Field("maxZ", &MaxScaleLimit::maxZ);
}

void MaxScaleLimit::Update() {
    if (!transform().hasChanged()) return;
    Engine::Vector3 s = transform().localScale();
    const Engine::Vector3 before = s;
    // There is no lower bound, so a negative scale passes unchanged.
    if (limitX) s.x = std::min(s.x, maxX);
    if (limitY) s.y = std::min(s.y, maxY);
    if (limitZ) s.z = std::min(s.z, maxZ);
    // Written back only if a cap took effect.
    if (s.x != before.x || s.y != before.y || s.z != before.z) transform().SetLocalScale(s);
}
