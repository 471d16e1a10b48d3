/*
 * Resizes an object's rect to its minimum or preferred size, one axis per call, and asks for a
 * layout rebuild when enabled.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::RegisterFields(TypeBinding<ContentSizeFitter>& b) {
    b.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Awake() { RectTransform::Ensure(gameObject()); }

void ContentSizeFitter::SetLayoutDirty() {
    // An inactive object is not marked; OnEnable makes the request once it becomes active.
    if (gameObject().activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}

void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    // Leaves this axis of the rect as it was, so the other can be fitted alone.
    if (fit == FitMode::Unconstrained) return;
    RectTransform& rect = RectTransform::Ensure(gameObject());
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace Engine
