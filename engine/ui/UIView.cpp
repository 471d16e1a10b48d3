/*
 * Walks a world's object tree and records a flat view of each interface object, which can also be
 * dumped as JSON lines. Visit goes depth first, parent before children, and carries the path down.
 * For each match it works out the screen bounds and combines group and component state. The views
 * keep raw pointers to objects, images and texts, so use them only while those are alive.
 */
#include "engine/ui/UIView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine {

namespace {

// One matching component is enough. dynamic_cast also accepts derived types, so Text counts
// through Graphic and Toggle through Selectable.
bool IsInterfaceObject(const GameObject& o) {
    for (auto& c : o.components()) {
        Component* p = c.get();
        if (dynamic_cast<RectTransform*>(p) || dynamic_cast<Canvas*>(p) || dynamic_cast<CanvasGroup*>(p) ||
            dynamic_cast<Graphic*>(p) || dynamic_cast<Selectable*>(p) || dynamic_cast<ScrollRect*>(p) ||
            dynamic_cast<LayoutGroup*>(p) || dynamic_cast<LayoutElement*>(p) || dynamic_cast<ContentSizeFitter*>(p) ||
            dynamic_cast<RectMask*>(p)) {
            return true;
        }
    }
    return false;
}

// The camera the object's canvas is seen through: null for overlays; the main camera for a label
// outside any canvas.
const Camera* ViewCamera(const GameObject& o) {
    const Canvas* canvas = o.GetComponentInParent<Canvas>();
    if (!canvas) return Camera::main();
    return canvas->eventCamera();
}

Rect ScreenRect(const GameObject& o) {
    const RectTransform* rect = o.GetComponent<RectTransform>();
    // Without a rect there is only a position, so the result is a point of zero size.
    if (!rect) {
        Vector2 p = RectTransformUtility::WorldToScreenPoint(ViewCamera(o), o.transform().position());
        return Rect(p.x, p.y, 0, 0);
    }
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Camera* camera = ViewCamera(o);
    // The bounds start inside out, so the first corner replaces all four limits.
    float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float hi[2] = {-lo[0], -lo[1]};
    for (auto& c : corners) {
        Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, c);
        lo[0] = std::min(lo[0], s.x);
        lo[1] = std::min(lo[1], s.y);
        hi[0] = std::max(hi[0], s.x);
        hi[1] = std::max(hi[1], s.y);
    }
    // A turned rect gives its enclosing box: a square of side 100 at 45 degrees covers about 141
    // by 141.
    return Rect(lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
}

void Visit(const GameObject& o, const std::string& parentPath, std::vector<UIElementView>& out) {
    // Returning here leaves out the whole subtree as well.
    if (!o.IsAlive()) return;
    std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
    // Objects that don't match get no entry, but they still appear in the path and their children
    // are visited.
    if (IsInterfaceObject(o)) {
        UIElementView v;
        v.object = &o;
        v.path = path;
        v.active = o.activeInHierarchy();
        v.screen = ScreenRect(o);
        v.alpha = CanvasGroup::GroupAlpha(o);
        v.interactable = CanvasGroup::GroupsAllowInteraction(o);
        if (const Canvas* canvas = o.GetComponent<Canvas>()) {
            v.canvas = RenderModeName(canvas->renderMode);
            v.sortingOrder = canvas->effectiveSortingOrder();
        }
        if (const Graphic* g = o.GetComponent<Graphic>()) {
            v.color = g->color();
            // Group and graphic alpha multiply: 0.5 and 0.5 give 0.25.
            v.alpha *= g->alpha();
        }
        v.image = o.GetComponent<Image>();
        v.text = o.GetComponent<Text>();
        // The widget's own flag can only narrow what its groups allow.
        if (const Selectable* s = o.GetComponent<Selectable>()) v.interactable = v.interactable && s->interactable;
        if (const Toggle* t = o.GetComponent<Toggle>()) v.isOn = t->isOn();
        out.push_back(std::move(v));
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.ChildObject(i), path, out);
}

// Rounds to two decimals and writes whole results as integers, so 0.333 gives 0.33, 12.0 gives 12
// and -0.001 gives 0 rather than -0.0. The 1e15 limit keeps the cast within int64_t; infinities
// fail it and NaN fails the equality, so both stay doubles.
nlohmann::json Number(float v) {
    double rounded = std::round(static_cast<double>(v) * 100.0) / 100.0;
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) return static_cast<int64_t>(rounded);
    return rounded;
}

}  // namespace

std::vector<UIElementView> UIView::Collect(const World& world) {
    std::vector<UIElementView> out;
    for (const GameObject* root : world.roots()) Visit(*root, "", out);
    return out;
}

std::string UIView::DumpLines(const World& world) {
    std::string lines;
    for (const UIElementView& v : Collect(world)) {
        // The ordered type keeps keys in the order they are inserted, so the dump's layout is
        // stable.
        nlohmann::ordered_json j;
        j["path"] = v.path;
        j["active"] = v.active;
        j["screen"] = {Number(v.screen.x), Number(v.screen.y), Number(v.screen.width), Number(v.screen.height)};
        j["alpha"] = Number(v.alpha);
        j["interactable"] = v.interactable;
        if (v.canvas) j["canvas"] = *v.canvas;
        if (v.text) j["text"] = v.text->text();
        if (v.image && !v.image->sprite.empty()) j["sprite"] = v.image->sprite;
        if (v.image && v.image->type == Image::Type::Filled) j["fill"] = Number(v.image->fillAmount());
        if (v.isOn) j["isOn"] = *v.isOn;
        // dump() without an indent stays on one line and escapes newlines inside strings, so each
        // element takes exactly one line.
        lines += j.dump() + "\n";
    }
    return lines;
}

}  // namespace Engine
