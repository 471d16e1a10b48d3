/*
 * Holds per-child layout overrides and asks for a new layout when they come into force, change or
 * go away. The values are only stored here; the layout code reads them during a rebuild.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutElement::RegisterFields(TypeBinding<LayoutElement>& b) {
    b.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

void LayoutElement::SetLayoutDirty() {
    if (gameObject().activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}

// Marks the parent, since its layout has to be redone without these overrides. An inactive parent
// is skipped.
void LayoutElement::OnDisable() {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (parent && parent->gameObject().activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(*parent);
}

}  // namespace Engine
