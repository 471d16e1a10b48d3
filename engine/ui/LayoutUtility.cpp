/*
 * Works out how much room a rect asks for along one axis from the layout parts its RectTransform
 * keeps. The three getters share one lookup, which tries an enabled LayoutElement first and then
 * takes the larger of group and text. No result is stored here.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
enum class Kind { Min, Preferred, Flexible };

float Value(const RectTransform& rect, int axis, Kind kind) {
    const auto& parts = rect.layoutParts();
    // An element's own value wins over everything computed, so nothing is measured then.
    if (LayoutElement* e = parts.element.Get(); e && e->enabled()) {
        float v = kind == Kind::Min         ? (axis == 0 ? e->minWidth : e->minHeight)
                  : kind == Kind::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                            : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
        // A negative value means unset and falls through to the computed sizes; 0 is a real
        // override and returns 0.
        if (v >= 0.0f) return v;
    }
    float value = 0.0f;
    if (LayoutGroup* g = parts.group.Get(); g && g->enabled()) {
        value = kind == Kind::Min ? g->minSize(axis) : kind == Kind::Preferred ? g->preferredSize(axis) : g->flexibleSize(axis);
        value = std::max(value, 0.0f);
    }
    // Text adds to the preferred size alone, so a rect with nothing but text has min 0 and
    // flexible 0.
    if (Text* t = parts.text.Get(); t && t->enabled() && kind == Kind::Preferred)
        value = std::max(value, axis == 0 ? t->preferredWidth() : t->preferredHeight());
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return Value(rect, axis, Kind::Min); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // A min of 80 with a preferred of 50 gives 80.
    return std::max(Value(rect, axis, Kind::Min), Value(rect, axis, Kind::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Value(rect, axis, Kind::Flexible);
}

}  // namespace Engine
