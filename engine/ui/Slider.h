#pragma once

#include "engine/ui/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace Engine {

template <class T> class TypeBinding;
class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along its fill area; shown by
// stretching fillRect and placing handleRect.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    AuthoredEvent<float> onValueChanged;

    static void RegisterFields(TypeBinding<Slider>& b);

    float value() const { return _value; }
    // Clamped (and rounded for whole numbers); notifies only on a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    float Clamp(float value) const;
    bool Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float _value = 0.0f;
};

}  // namespace Engine
