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
    float value = 0.0f;
    bool found = false;
    for (auto& c : rect.gameObject().components()) {
        Component* comp = c.get();
        if (!comp->IsAlive() || !comp->enabled()) continue;
        if (auto* e = dynamic_cast<LayoutElement*>(comp)) {
            float v = kind == Kind::Min         ? (axis == 0 ? e->minWidth : e->minHeight)
                      : kind == Kind::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                                : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
            if (v >= 0.0f) return v;  // an element's own value wins over everything computed
            continue;
        }
        float v = -1.0f;
        if (auto* g = dynamic_cast<LayoutGroup*>(comp)) {
            v = kind == Kind::Min ? g->minSize(axis) : kind == Kind::Preferred ? g->preferredSize(axis) : g->flexibleSize(axis);
        } else if (auto* t = dynamic_cast<Text*>(comp)) {
            if (kind == Kind::Preferred) v = axis == 0 ? t->preferredWidth() : t->preferredHeight();
            else if (kind == Kind::Min) v = 0.0f;
        }
        if (v >= 0.0f) {
            value = found ? std::max(value, v) : v;
            found = true;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return Value(rect, axis, Kind::Min); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    return std::max(Value(rect, axis, Kind::Min), Value(rect, axis, Kind::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Value(rect, axis, Kind::Flexible);
}

}  // namespace Engine
