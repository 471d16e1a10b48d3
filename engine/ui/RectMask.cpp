/*
 * Tests a screen point against the object's rect, which both methods add first if the object has
 * none.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

bool RectMask::Contains(Vector2 screenPoint, const Camera* camera) const {
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform::Ensure(gameObject()), screenPoint, camera);
}

void RectMask::Awake() { RectTransform::Ensure(gameObject()); }

}  // namespace Engine
