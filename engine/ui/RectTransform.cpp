/*
 * Keeps a widget's anchors, pivot and size delta in step with the local position of its Transform.
 * The setters all end in Apply, which stores the values, recomputes the reference point, moves the
 * transform and passes the change down through ChildrenFollow and ParentChanged. The anchored
 * position is the local xy minus _reference, so EnsureSynced has to run before either is used.
 * Size changes outside a rebuild also queue a layout pass. Parent rect, layout parts and matrices
 * are cached and checked on use.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFinite.h"

namespace Engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 LerpXY(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void RectTransform::RegisterFields(TypeBinding<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("sizeDelta", &RectTransform::_sizeDelta)
        .Field("anchoredPosition", [](RectTransform& r, const nlohmann::json& v, LoadContext& ctx) {
            // Only parked here, because turning it into a local position needs the parent's rect;
            // EnsureSynced does that on first use.
            Vector2 p;
            ReadField(v, p, ctx);
            r._fileAnchoredPosition = p;
        });
}

RectTransform* RectTransform::Of(const Transform& t) {
    return t.gameObject().GetComponent<RectTransform>();
}

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (RectTransform* r = object.GetComponent<RectTransform>()) return *r;
    return *object.AddComponent<RectTransform>();
}

// Cached by parent pointer, so a reparent misses the cache. An empty ref never counts as a hit:
// under a parent without a rect each call searches again, and finds one added later.
RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    if (!parent) return nullptr;
    if (parent == _parentRectOf)
        if (RectTransform* cached = _parentRect.Get()) return cached;
    RectTransform* found = Of(*parent);
    _parentRect.Reset(found);
    _parentRectOf = parent;
    return found;
}

const RectTransform::LayoutParts& RectTransform::layoutParts() const {
    const auto& components = gameObject().components();
    // A dead part and one never found both leave an empty ref; _partsHad tells them apart, so only
    // a loss forces a new search.
    bool lost = (_partsHad[0] && !_parts.element) || (_partsHad[1] && !_parts.group) ||
                (_partsHad[2] && !_parts.fitter) || (_partsHad[3] && !_parts.text);
    if (components.size() == _partsCount && !lost) return _parts;
    _parts = {};
    for (auto& c : components) {
        Component* comp = c.get();
        if (!comp->IsAlive()) continue;
        if (!_parts.element)
            if (auto* e = dynamic_cast<LayoutElement*>(comp)) _parts.element.Reset(e);
        if (!_parts.group)
            if (auto* g = dynamic_cast<LayoutGroup*>(comp)) _parts.group.Reset(g);
        if (!_parts.fitter)
            if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) _parts.fitter.Reset(f);
        if (!_parts.text)
            if (auto* t = dynamic_cast<Text*>(comp)) _parts.text.Reset(t);
    }
    _partsCount = components.size();
    _partsHad[0] = static_cast<bool>(_parts.element);
    _partsHad[1] = static_cast<bool>(_parts.group);
    _partsHad[2] = static_cast<bool>(_parts.fitter);
    _partsHad[3] = static_cast<bool>(_parts.text);
    return _parts;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* parent = parentRect();
    return parent ? parent->size() : Vector2{};
}

// With anchors 0 to 1 under a parent 400 wide and a delta of -20, the width is 380. Without a
// parent rect the span counts for nothing and the size is the delta.
Vector2 RectTransform::size() const {
    const Vector2 span = _anchorMax - _anchorMin;
    // Unstretched, the parent's size adds a signed zero, which only a zero size would keep: the
    // walk up the parents (every hit test's and layout's rect) is skipped.
    if (span.x == 0.0f && span.y == 0.0f && _sizeDelta.x != 0.0f && _sizeDelta.y != 0.0f) return _sizeDelta;
    return Mul(span, ParentSize()) + _sizeDelta;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return Rect(-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y);
}

// The point where the anchored position is zero, in the parent's own space. A parent 400 wide with
// pivot 0.5 starts at -200; anchors 0 and 1 with a pivot of 0.25 give -200 + 0.25 x 400 = -100.
Vector2 RectTransform::ReferencePoint() const {
    RectTransform* parent = parentRect();
    if (!parent) return {};
    Rect pr = parent->rect();
    return Vector2{pr.x, pr.y} + Mul(LerpXY(_anchorMin, _anchorMax, _pivot), pr.size());
}

// Does its work once per parent. A reparent keeps the local position and renews only the
// reference, so the anchored position reads differently afterwards.
void RectTransform::EnsureSynced() const {
    const Transform* parent = transform().parent();
    if (_synced && _syncedParent == parent) return;
    _synced = true;
    _syncedParent = parent;
    _reference = ReferencePoint();
    if (_fileAnchoredPosition) {
        Vector2 p = _reference + *_fileAnchoredPosition;
        // Used once, so a later reparent does not place the rect from the file again.
        const_cast<RectTransform*>(this)->_fileAnchoredPosition.reset();
        Vector3 local = transform().localPosition();
        transform().SetLocalPosition({p.x, p.y, local.z});
    }
}

Vector2 RectTransform::anchoredPosition() const {
    EnsureSynced();
    Vector3 local = transform().localPosition();
    return Vector2{local.x, local.y} - _reference;
}

// Takes the whole new state; callers pass the current values for what stays. The anchored position
// was read against the old reference and is placed against the new one, so moving anchors moves
// the widget: under a centred parent 400 wide, anchored x 10 goes from local 10 to 210 when both
// anchors go from 0.5 to 1.
void RectTransform::Apply(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                          Vector2 anchored) {
    EnsureSynced();
    bool sizeChanged = !Same(anchorMin, _anchorMin) || !Same(anchorMax, _anchorMax) || !Same(sizeDelta, _sizeDelta);
    bool pivotChanged = !Same(pivot, _pivot);
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    _reference = ReferencePoint();
    Vector3 local = transform().localPosition();
    Vector2 p = _reference + anchored;
    if (p.x != local.x || p.y != local.y) transform().SetLocalPosition({p.x, p.y, local.z});
    // A new pivot keeps the size but shifts this rect's min corner, from which the children's
    // references are measured. They must follow, though no layout pass is needed.
    if (sizeChanged || pivotChanged) ChildrenFollow();
    if (sizeChanged) MarkLayout();
}

// A NaN or infinity stored here would spread into the local position and down to the children, so
// each setter drops such input and leaves the rect unchanged.
void RectTransform::SetAnchorMin(Vector2 v) {
    if (RefuseNonFinite("anchorMin", v)) return;
    Apply(v, _anchorMax, _pivot, _sizeDelta, anchoredPosition());
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (RefuseNonFinite("anchorMax", v)) return;
    Apply(_anchorMin, v, _pivot, _sizeDelta, anchoredPosition());
}
void RectTransform::SetPivot(Vector2 v) {
    if (RefuseNonFinite("pivot", v)) return;
    Apply(_anchorMin, _anchorMax, v, _sizeDelta, anchoredPosition());
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (RefuseNonFinite("sizeDelta", v)) return;
    Apply(_anchorMin, _anchorMax, _pivot, v, anchoredPosition());
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (RefuseNonFinite("anchoredPosition", v)) return;
    Apply(_anchorMin, _anchorMax, _pivot, _sizeDelta, v);
}
void RectTransform::SetAnchorsAndSize(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchored) {
    if (RefuseNonFinite("anchorMin", anchorMin) || RefuseNonFinite("anchorMax", anchorMax) ||
        RefuseNonFinite("sizeDelta", sizeDelta) || RefuseNonFinite("anchoredPosition", anchored)) {
        return;
    }
    Apply(anchorMin, anchorMax, _pivot, sizeDelta, anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    if (RefuseNonFinite("size", value)) return;
    int i = static_cast<int>(axis);
    Vector2 delta = _sizeDelta;
    Vector2 parent = ParentSize();
    // Solves the size formula for the delta: anchors 0 to 1 under a parent 400 wide and a wanted
    // width of 300 give -100.
    float stretch = i == 0 ? (_anchorMax.x - _anchorMin.x) * parent.x : (_anchorMax.y - _anchorMin.y) * parent.y;
    (i == 0 ? delta.x : delta.y) = value - stretch;
    Apply(_anchorMin, _anchorMax, _pivot, delta, anchoredPosition());
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float value) {
    if (RefuseNonFinite("inset", inset) || RefuseNonFinite("size", value)) return;
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    // Both anchors of the axis collapse onto this edge, so the size delta is the size itself,
    // whatever the parent's.
    float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 aMin = _anchorMin, aMax = _anchorMax, delta = _sizeDelta, pos = anchoredPosition();
    float pivot = vertical ? _pivot.y : _pivot.x;
    // The anchored position is where the pivot lies from the edge. Inset 10, size 100 and pivot
    // 0.5 give 10 + 50 = 60 from the left, and -60 from the right, where inward is negative.
    float at = fromEnd ? -inset - value * (1.0f - pivot) : inset + value * pivot;
    if (vertical) {
        aMin.y = aMax.y = anchor;
        delta.y = value;
        pos.y = at;
    } else {
        aMin.x = aMax.x = anchor;
        delta.x = value;
        pos.x = at;
    }
    Apply(aMin, aMax, _pivot, delta, pos);
}

void RectTransform::ParentChanged() {
    // The stored reference belongs to another parent, or to none yet, so there is no valid shift
    // to work out from it.
    if (!_synced || _syncedParent != transform().parent()) {
        EnsureSynced();
        return;
    }
    Vector2 before = _reference;
    _reference = ReferencePoint();
    // Moving by the reference's own shift keeps the anchored position. A right-anchored child of a
    // centred parent growing from 400 to 500 has its reference go from 200 to 250, so it moves by
    // 50.
    if (!Same(before, _reference)) {
        Vector3 local = transform().localPosition();
        transform().SetLocalPosition({local.x + _reference.x - before.x, local.y + _reference.y - before.y, local.z});
    }
    // Only stretched rects change size with their parent.
    if (_anchorMin.x != _anchorMax.x || _anchorMin.y != _anchorMax.y) {
        // Other rects end the walk here: their own rect is unchanged, so their children's
        // references are too.
        ChildrenFollow();
        MarkLayout();
    }
}

void RectTransform::ChildrenFollow() {
    for (Transform* child : transform().children()) {
        if (RectTransform* r = Of(*child)) r->ParentChanged();
    }
}

void RectTransform::MarkLayout() {
    if (LayoutRebuilder::rebuilding()) return;
    // An inactive object queues nothing; OnEnable marks it when it comes back.
    if (gameObject().activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = localToWorld();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

const Matrix4x4& RectTransform::localToWorld() const {
    // Must come before the version is read, since it can still move the transform.
    EnsureSynced();
    uint64_t version = transform().version();
    const Transform* parent = transform().parent();
    if (version != _matrixVersion || parent != _matrixParent) {
        _localToWorld = transform().localToWorldMatrix();
        _worldToLocal = _localToWorld.inverse();
        _matrixVersion = version;
        _matrixParent = parent;
    }
    return _localToWorld;
}

const Matrix4x4& RectTransform::worldToLocal() const {
    // Called for its refresh, which renews both matrices together.
    localToWorld();
    return _worldToLocal;
}

void RectTransform::Awake() { EnsureSynced(); }

void RectTransform::OnEnable() {
    EnsureSynced();
    MarkLayout();
}

void RectTransform::OnDisable() {
    // The parent's layout no longer counts this child.
    if (RectTransform* parent = parentRect()) {
        if (parent->gameObject().activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(*parent);
    }
}

}  // namespace Engine
