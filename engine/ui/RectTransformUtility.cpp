/*
 * Converts between screen points and points on a rect's plane. A screen point becomes a ray,
 * IntersectRect meets it with the plane and brings the hit into the rect's space, and the
 * containment test compares that with the rect's bounds. No state is kept here; the matrices come
 * from the rect's own cache.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera) return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    // Overlay rays run straight along forward, so the hit keeps the screen point's x and y on a
    // plane at any depth.
    return Ray({screenPoint.x, screenPoint.y, -100.0f}, Vector3::forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

bool RectTransformUtility::IntersectRect(const RectTransform& rect, const Ray& ray, float& distance,
                                         Vector2& localPoint) {
    const Matrix4x4* toWorld = nullptr;
    const Matrix4x4* toLocal = nullptr;
    uint64_t version = 0;
    rect.WorldMatrices(toWorld, toLocal, version);
    return IntersectRect(*toWorld, *toLocal, ray, distance, localPoint);
}

bool RectTransformUtility::IntersectRect(const Matrix4x4& m, const Matrix4x4& toLocal, const Ray& ray,
                                         float& distance, Vector2& localPoint) {
    // The matrix's fourth column is the pivot in world space and its third the rect's z axis, the
    // plane's normal. Normalized, it keeps the parallel test below independent of the rect's
    // scale.
    Vector3 origin{m.m[0][3], m.m[1][3], m.m[2][3]};
    Vector3 normal = Vector3{m.m[0][2], m.m[1][2], m.m[2][2]}.normalized();
    float denom = Vector3::Dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-8f) return false;
    distance = Vector3::Dot(origin - ray.origin, normal) / denom;
    Vector3 local = toLocal.MultiplyPoint3x4(ray.GetPoint(distance));
    localPoint = {local.x, local.y};
    // A matrix without a usable inverse can give NaN or infinity here, which counts as a miss.
    return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    float distance = 0.0f;
    return IntersectRect(rect, ScreenPointToRay(camera, screenPoint), distance, localPoint);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    float distance = 0.0f;
    Vector2 local;
    Ray ray = ScreenPointToRay(camera, screenPoint);
    // On a miss worldPoint stays as the caller passed it.
    if (!IntersectRect(rect, ray, distance, local)) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect.rect();
    // Edges count as inside, so a point on the border between two touching rects is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace Engine
