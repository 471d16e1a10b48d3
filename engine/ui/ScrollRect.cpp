/*
 * Moves a content rectangle under a viewport from three sources: drags, leftover velocity, and a
 * normalized position set by a caller. Each path measures both boxes in the viewport's local space
 * with UpdateBounds, asks CalculateOffset how far the content has left an edge, and writes a
 * position back. Drag handlers place the content during a drag, while LateUpdate springs or glides
 * it once the drag has ended and reports changes. The cached boxes are shared by all of these, so
 * UpdateBounds has to run before anything reads them.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIFinite.h"

namespace Engine {

namespace {
// Returns a reference so per-axis loops can write to a component; the const overload below also
// accepts temporaries such as Box::size().
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns a raw overshoot into a damped one that keeps its sign and approaches viewSize without
// reaching it. An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

// Critically damped spring step that carries its speed between calls in velocity. From 0 to 10
// with smoothTime 0.1, deltaTime 0.02 and no speed, omega is 20 and x is 0.4, so the first step
// reaches about 0.62 and leaves a velocity near 54.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps the division below finite when elasticity is zero.
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // The step went past the target, or started on it without moving above it: land exactly there
    // and drop the speed, so the spring doesn't swing back and forth.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}
}  // namespace

void ScrollRect::RegisterFields(TypeBinding<ScrollRect>& b) {
    b.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return *v;
    return RectTransform::Ensure(gameObject());
}

void ScrollRect::Awake() { RectTransform::Ensure(gameObject()); }

void ScrollRect::SetVelocity(Vector2 v) {
    if (RefuseNonFinite("scroll velocity", v)) return;
    _velocity = v;
}

// Const because the position getters call it too; it writes just the two mutable boxes.
void ScrollRect::UpdateBounds() const {
    RectTransform& view = viewRect();
    Rect vr = view.rect();
    _viewBounds = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
    RectTransform* c = content.Get();
    if (!c) {
        _contentBounds = {};
        return;
    }
    // The corners go through world space because content and viewport may have different parents,
    // scales or rotations. Rotated content is measured by its enclosing upright box.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Matrix4x4& toView = view.worldToLocal();
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{-lo.x, -lo.y};
    for (auto& w : corners) {
        Vector3 p = toView.MultiplyPoint3x4(w);
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
    }
    // Content smaller than the view is treated as filling it, kept at its pivot.
    Vector2 size = hi - lo, center = (lo + hi) * 0.5f;
    Vector2 viewSize = _viewBounds.size();
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewSize, axis) - At(size, axis);
        if (excess > 0.0f) {
            // Shifts the center so the added size falls on the side away from the pivot. Content
            // 100 high in a view of 200 with pivot y 1 has an excess of 100, so the center drops
            // by 50 and the top edge stays where it was.
            At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(viewSize, axis);
        }
    }
    _contentBounds = {center - size * 0.5f, center + size * 0.5f};
}

// Gives the correction that brings the content back over the view if it were first moved by delta;
// zero means no gap. With the view's left edge at 0 and the content's at 30, offset.x is -30. The
// 0.001 tolerance keeps rounding noise from waking the spring.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = _contentBounds.min + delta, max = _contentBounds.max + delta;
    if (horizontal) {
        float minOffset = _viewBounds.min.x - min.x, maxOffset = _viewBounds.max.x - max.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = _viewBounds.min.y - min.y, maxOffset = _viewBounds.max.y - max.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Single exit for drag, spring and glide, so a disabled axis keeps its current coordinate whatever
// the caller computed. The boxes are refreshed after a move, because LateUpdate compares them
// afterwards.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    float content = _contentBounds.size().x, view = _viewBounds.size().x;
    // Nothing is hidden here, so the division below would be by zero or negative; the answer snaps
    // to one end.
    if (content <= view || Mathf::Approximately(content, view)) return _viewBounds.min.x > _contentBounds.min.x ? 1.0f : 0.0f;
    // Hidden length to the left over total hidden length: content 500 wide in a view of 200,
    // starting 150 left of it, gives 150 / 300 = 0.5.
    return (_viewBounds.min.x - _contentBounds.min.x) / (content - view);
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    float content = _contentBounds.size().y, view = _viewBounds.size().y;
    if (content <= view || Mathf::Approximately(content, view)) return _viewBounds.min.y > _contentBounds.min.y ? 1.0f : 0.0f;
    return (_viewBounds.min.y - _contentBounds.min.y) / (content - view);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

// Works through localPosition by shifting it as far as the content's lower edge has to travel.
// With the view starting at 0, 300 hidden and a value of 0.5, that edge goes to -150. The value
// isn't clamped, so one outside 0 to 1 leaves a gap that LateUpdate handles by movementType.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    if (RefuseNonFinite("scroll position", value)) return;
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float hidden = At(_contentBounds.size(), axis) - At(_viewBounds.size(), axis);
    float boundsMin = At(_viewBounds.min, axis) - value * hidden;
    Vector3 local = c->transform().localPosition();
    float target = (axis == 0 ? local.x : local.y) + boundsMin - At(_contentBounds.min, axis);
    if (std::fabs((axis == 0 ? local.x : local.y) - target) > 0.01f) {
        (axis == 0 ? local.x : local.y) = target;
        c->transform().SetLocalPosition(local);
        // Otherwise an old glide would carry the content away from the position just set.
        At(_velocity, axis) = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.Get()) _prevPosition = c->anchoredPosition();
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    _hasPrev = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    // The gap at the present position, before this frame's movement.
    Vector2 offset = CalculateOffset({});
    if (dt > 0.0f && !_dragging && (offset != Vector2{} || _velocity != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes over an axis just while it is past an edge; inside the edges an
            // Elastic axis falls through to the inertia branch.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                float speed = At(_velocity, axis);
                At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed,
                                                elasticity, dt);
                // Cuts off the slow tail, so the velocity reaches zero and the movement block can
                // go idle.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                At(_velocity, axis) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                At(_velocity, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(_velocity, axis)) < 1.0f) At(_velocity, axis) = 0.0f;
                At(position, axis) += At(_velocity, axis) * dt;
            } else {
                At(_velocity, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checks the planned position, not the current one, so a fast glide stops at the edge
            // within the same frame.
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    // Has to run before UpdatePrevData, while _prevPosition still holds the last recorded
    // position. The blend smooths jitter in the pointer: a frame of 0.02 s takes 20% of the new
    // speed, and one of 0.1 s or longer takes all of it.
    if (_dragging && inertia && dt > 0.0f) {
        Vector2 newVelocity = (c->anchoredPosition() - _prevPosition) / dt;
        float t = Mathf::Clamp01(dt * 10.0f);
        _velocity = _velocity + (newVelocity - _velocity) * t;
    }
    if (!_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        c->anchoredPosition() != _prevPosition) {
        // The first pass records a baseline without notifying. Recording before Invoke means that
        // a listener which scrolls the content is noticed on the next LateUpdate.
        bool first = !_hasPrev;
        UpdatePrevData();
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

// Stores the pointer and content positions that every later OnDrag measures from.
void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled()) return;
    UpdateBounds();
    _pointerStartLocalCursor = {};
    // From where the finger went down, so the content keeps under it across the drag threshold.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.pressPosition,
                                                             eventData.pressEventCamera(), _pointerStartLocalCursor);
    if (RectTransform* c = content.Get()) _contentStartPosition = c->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || !isActiveAndEnabled() || !content) return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  eventData.pressEventCamera(), localCursor)) {
        return;
    }
    UpdateBounds();
    // Uses the whole travel since the press instead of per-event steps, so damping at an edge
    // doesn't accumulate and the content lines up with the pointer again on the way back.
    Vector2 position = _contentStartPosition + (localCursor - _pointerStartLocalCursor);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // Adding offset has put the content exactly on the edge, which is the final place for Clamped.
    // Elastic lets part of the overshoot back out: 100 past the edge of a 200 view shows as about
    // 43.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, _viewBounds.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, _viewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

// Leaves _velocity alone, so LateUpdate continues from the speed gathered during the drag.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

}  // namespace Engine
