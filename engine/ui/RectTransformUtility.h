#pragma once

#include "engine/camera/Ray.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector.h"

namespace Engine {

class Camera;
class RectTransform;

// Screen and rect conversions. A null camera means an overlay canvas: world units are screen pixels.
class RectTransformUtility {
public:
    // Where the screen point's ray meets the rect's plane, in the rect's space; false when it misses
    // the plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    // The ray's distance to the rect's plane and the local point there; false when parallel.
    static bool IntersectRect(const RectTransform& rect, const Ray& ray, float& distance, Vector2& localPoint);
    // The same with the rect's two matrices at hand.
    static bool IntersectRect(const Matrix4x4& localToWorld, const Matrix4x4& worldToLocal, const Ray& ray,
                              float& distance, Vector2& localPoint);
};

}  // namespace Engine
