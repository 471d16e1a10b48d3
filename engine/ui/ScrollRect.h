#pragma once

#include "engine/core/Bounds.h"
#include "engine/ui/AuthoredEvent.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

template <class T> class TypeBinding;
class RectTransform;

// Drags its content inside the viewport. Clamped stops at the edges, Elastic springs back (over
// `elasticity` seconds), and with inertia the content glides on after a drag, its velocity falling by
// decelerationRate per second. Runs in unscaled time. onValueChanged hears the normalized position
// whenever the content or the bounds moved.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    // The own rect when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    AuthoredEvent<Vector2> onValueChanged;

    static void RegisterFields(TypeBinding<ScrollRect>& b);

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v);
    void StopMovement() { _velocity = {}; }

    // 0 at the content's left / bottom, 1 at its right / top.
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    RectTransform& viewRect() const;
    bool dragging() const { return _dragging; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Box& o) const { return min == o.min && max == o.max; }
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    void UpdatePrevData();

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    mutable Box _viewBounds;
    mutable Box _contentBounds;
    Box _prevViewBounds;
    Box _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasPrev = false;
};

}  // namespace Engine
