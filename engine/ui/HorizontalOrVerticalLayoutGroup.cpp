/*
 * Lays children out in a line, with isVertical choosing a column over a row. CalcAlongAxis gathers
 * the children's sizes into the group's min, preferred and flexible totals, and
 * SetChildrenAlongAxis later shares out the real size using those totals, so it must run after the
 * former for the same axis. Both get each child's numbers from GetChildSizes, which keeps
 * measuring and placing in agreement. Along the line sizes add up, while across it the largest
 * child decides.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void HorizontalOrVerticalLayoutGroup::RegisterFields(TypeBinding<HorizontalOrVerticalLayoutGroup>& b) {
    auto base = b.As<LayoutGroup>();
    LayoutGroup::RegisterFields(base);
    b.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}

// The flags go in as 1 or 0 so that CheckForChanges can compare all settings as one list of
// floats.
void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<float>& out) const {
    LayoutGroup::AppendSettings(out);
    out.push_back(spacing);
    out.push_back(childForceExpandWidth ? 1.0f : 0.0f);
    out.push_back(childForceExpandHeight ? 1.0f : 0.0f);
    out.push_back(childControlWidth ? 1.0f : 0.0f);
    out.push_back(childControlHeight ? 1.0f : 0.0f);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // An uncontrolled child reports its sizeDelta as both min and preferred, so shrinking the
    // group cannot shrink its slot.
    if (!controlSize) {
        Vector2 delta = child.sizeDelta();
        min = axis == 0 ? delta.x : delta.y;
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Force expand only raises the share: 0 becomes 1, but a child that asks for 3 keeps 3.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when this axis runs across the line: the vertical axis of a row or the horizontal axis
    // of a column.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, so the last one is taken off. Min sizes 50 and 30
    // with padding 20 and spacing 10 give 20 + 60 + 40 - 10 = 110. An empty group keeps its
    // padding alone.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below min, which the interpolation in SetChildrenAlongAxis
    // relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Vector2 rectSize = rectTransform().size();
    const float size = axis == 0 ? rectSize.x : rectSize.y;
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(childAlignment, axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    auto children = rectChildren();
    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A child with a flexible share fills the inner size; others stop at their preferred
            // size. With size 200 and padding 20, a child preferring 120 gets 120, or 180 if
            // flexible. A min above 180 wins and overflows the padding.
            float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                Vector2 delta = child->sizeDelta();
                // The child keeps its size and is aligned inside its slot: 100 wide in a slot of
                // 180 at alignment 0.5 moves by 40.
                float offsetInCell = (required - (axis == 0 ? delta.x : delta.y)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0.0f;
    // Spare room goes to flexible children in proportion. A surplus of 100 over shares 1 and 3
    // gives a multiplier of 25, so they grow by 25 and 75.
    const float surplus = size - preferredSize(axis);
    if (surplus > 0.0f) {
        // With nobody to grow, the whole line is aligned instead. Padding is taken off here
        // because GetStartOffset adds it back.
        if (flexibleSize(axis) == 0.0f) pos = GetStartOffset(axis, preferredSize(axis) - combinedPadding);
        else if (flexibleSize(axis) > 0.0f) itemFlexibleMultiplier = surplus / flexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Moves all children from min towards preferred by the same fraction: min 100, preferred 300
    // and size 200 give 0.5. The test avoids dividing by zero when the two totals are equal.
    if (minSize(axis) != preferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            Vector2 delta = child->sizeDelta();
            float offsetInCell = (childSize - (axis == 0 ? delta.x : delta.y)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

}  // namespace Engine
