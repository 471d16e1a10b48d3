/*
 * Provides what the concrete layout groups share: choosing children, storing size totals per axis,
 * and placing a child from the left or top edge. While enabled, a group is registered with the
 * UISystem and keeps a snapshot of its settings and children. CheckForChanges compares against
 * that snapshot and marks the layout dirty on a difference. Subclasses fill the totals through
 * SetLayoutInputForAxis and read them back when placing children.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void LayoutGroup::RegisterFields(TypeBinding<LayoutGroup>& b) {
    b.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

RectTransform& LayoutGroup::rectTransform() const { return RectTransform::Ensure(gameObject()); }

void LayoutGroup::SetLayoutDirty() {
    if (gameObject().activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::Awake() { RectTransform::Ensure(gameObject()); }

void LayoutGroup::OnEnable() {
    world().GetOrAddService<UISystem>().AddLayoutGroup(this);
    // The snapshot is taken now so that the next check does not report the starting state as a
    // change.
    _seenChildren = transform().children();
    _seenSettings.clear();
    AppendSettings(_seenSettings);
    SetLayoutDirty();
}

void LayoutGroup::OnDisable() {
    if (auto* system = world().FindService<UISystem>()) system->RemoveLayoutGroup(this);
    // This group no longer arranges anything, but its parent may have to place it anew.
    RectTransform* parent = rectTransform().parentRect();
    if (parent && parent->gameObject().activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(*parent);
}

void LayoutGroup::AppendSettings(std::vector<float>& out) const {
    out.push_back(static_cast<float>(padding.left));
    out.push_back(static_cast<float>(padding.right));
    out.push_back(static_cast<float>(padding.top));
    out.push_back(static_cast<float>(padding.bottom));
    out.push_back(static_cast<float>(childAlignment));
}

void LayoutGroup::CheckForChanges() {
    _scratch.clear();
    AppendSettings(_scratch);
    const auto& children = transform().children();
    // Children are compared as an ordered list, so a mere reordering counts as a change.
    if (_scratch == _seenSettings && children == _seenChildren) return;
    // Swapping instead of copying lets both buffers keep their storage for later checks.
    _seenSettings.swap(_scratch);
    _seenChildren = children;
    SetLayoutDirty();
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.IsAlive() || !o.activeInHierarchy()) continue;
        RectTransform* r = RectTransform::Of(*child);
        if (!r) continue;
        LayoutElement* e = o.GetComponent<LayoutElement>();
        // A disabled LayoutElement has no say, so its child stays in the layout.
        if (e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(r);
    }
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    Vector2 size = rectTransform().size();
    float surplus = (axis == 0 ? size.x : size.y) - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
    Vector2 delta = child.sizeDelta();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? delta.x : delta.y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace Engine
