#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {
template <class T>
bool HasEnabled(const GameObject& o) {
    for (auto& c : o.components())
        if (c->IsAlive() && c->enabled() && dynamic_cast<T*>(c.get())) return true;
    return false;
}

void CalculateInputs(RectTransform& rect, int axis) {
    GameObject& o = rect.gameObject();
    if (!o.IsAlive() || !o.activeInHierarchy()) return;
    for (Transform* child : rect.transform().children())
        if (RectTransform* r = RectTransform::Of(*child)) CalculateInputs(*r, axis);
    for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
        if (g->enabled()) g->CalculateLayoutInput(axis);
}

void SetLayouts(RectTransform& rect, int axis) {
    GameObject& o = rect.gameObject();
    if (!o.IsAlive() || !o.activeInHierarchy()) return;
    for (ContentSizeFitter* f : o.GetComponents<ContentSizeFitter>())
        if (f->enabled()) f->SetLayout(axis);
    for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
        if (g->enabled()) g->SetLayout(axis);
    for (Transform* child : rect.transform().children())
        if (RectTransform* r = RectTransform::Of(*child)) SetLayouts(*r, axis);
}
}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    UISystem& system = rect.world().GetOrAddService<UISystem>();
    if (system.rebuildingLayout()) return;
    RectTransform* root = &rect;
    for (RectTransform* p = rect.parentRect(); p && HasEnabled<LayoutGroup>(p->gameObject()); p = p->parentRect())
        root = p;
    if (root == &rect && !HasEnabled<LayoutGroup>(rect.gameObject()) && !HasEnabled<ContentSizeFitter>(rect.gameObject()))
        return;
    system.MarkForRebuild(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

void LayoutRebuilder::Rebuild(RectTransform& root) {
    UISystem& system = root.world().GetOrAddService<UISystem>();
    bool outer = !system.rebuildingLayout();
    system.SetRebuilding(true);
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayouts(root, axis);
    }
    if (outer) system.SetRebuilding(false);
}

}  // namespace Engine
