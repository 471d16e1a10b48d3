/*
 * Finds the topmost rect a change can affect and recomputes the layout below it.
 * MarkLayoutForRebuild queues that root with the UISystem, while ForceRebuildLayoutImmediate runs
 * at once. Each axis measures children before parents, then sets sizes from parents to children.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {
// A counter and not a flag, so a nested rebuild does not end the outer one's state.
int rebuildDepth = 0;

template <class T>
T* Enabled(const Ref<T>& ref) {
    T* t = ref.Get();
    return t && t->enabled() ? t : nullptr;
}

void CalculateInputs(RectTransform& rect, int axis) {
    GameObject& o = rect.gameObject();
    if (!o.IsAlive() || !o.activeInHierarchy()) return;
    for (Transform* child : rect.transform().children())
        if (RectTransform* r = RectTransform::Of(*child)) CalculateInputs(*r, axis);
    if (LayoutGroup* g = Enabled(rect.layoutParts().group)) g->CalculateLayoutInput(axis);
}

void SetLayouts(RectTransform& rect, int axis) {
    GameObject& o = rect.gameObject();
    if (!o.IsAlive() || !o.activeInHierarchy()) return;
    const auto& parts = rect.layoutParts();
    // The fitter goes first because the group places children by the rect's size, which the fitter
    // may set.
    if (ContentSizeFitter* f = Enabled(parts.fitter)) f->SetLayout(axis);
    if (LayoutGroup* g = Enabled(parts.group)) g->SetLayout(axis);
    for (Transform* child : rect.transform().children())
        if (RectTransform* r = RectTransform::Of(*child)) SetLayouts(*r, axis);
}
}  // namespace

bool LayoutRebuilder::rebuilding() { return rebuildDepth > 0; }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    // Marks made while sizes are being set are dropped, or a rebuild could queue itself again.
    if (rebuildDepth > 0) return;
    RectTransform* root = &rect;
    // Climbs only through an unbroken chain of parents with enabled groups.
    for (RectTransform* p = rect.parentRect(); p && Enabled(p->layoutParts().group); p = p->parentRect()) root = p;
    if (root == &rect && !Enabled(rect.layoutParts().group) && !Enabled(rect.layoutParts().fitter)) return;
    rect.world().GetOrAddService<UISystem>().MarkForRebuild(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

void LayoutRebuilder::Rebuild(RectTransform& root) {
    struct Depth {
        Depth() { ++rebuildDepth; }
        ~Depth() { --rebuildDepth; }
    } depth;
    // Widths are final before heights are measured, which a flexible grid needs to count its rows.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayouts(root, axis);
    }
}

}  // namespace Engine
