/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Pointer
 * input is turned into a 0 to 1 fraction of the track, mapped to the range, and passed to Set,
 * which stores, redraws and then notifies. Loading bypasses that path, so Start brings the loaded
 * value into range and draws it first.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIFinite.h"

namespace Engine {

void Slider::RegisterFields(TypeBinding<Slider>& b) {
    auto base = b.As<Selectable>();
    Selectable::RegisterFields(base);
    // "value" goes straight into _value, without clamping or an event, because the limits may not
    // have been read yet; Start clamps it.
    b.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("value", [](Slider& s, const nlohmann::json& v, LoadContext& ctx) { ReadField(v, s._value, ctx); });
}

float Slider::Clamp(float value) const {
    // Ordering the limits lets minValue be larger than maxValue, which gives a slider that counts
    // down.
    float v = Mathf::Clamp(value, std::fmin(minValue, maxValue), std::fmax(minValue, maxValue));
    return wholeNumbers ? Mathf::Round(v) : v;
}

// Returns true just when the stored value changed. Value and visuals are updated before the event,
// so a listener sees the new state, and one that sets the same value again ends at the equality
// test.
bool Slider::Set(float value, bool notify) {
    if (RefuseNonFinite("slider value", value)) return false;
    float v = Clamp(value);
    if (v == _value) return false;
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
    return true;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so it reads as 0.
    return Mathf::Approximately(minValue, maxValue) ? 0.0f : Mathf::InverseLerp(minValue, maxValue, _value);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue, maxValue, value)); }

// Moves anchors along the slider's axis and leaves the other axis, size and offset as authored.
// For 30 in 0 to 120, n is 0.25: LeftToRight fills 0 to 0.25 with the handle at 0.25, and
// RightToLeft fills 0.75 to 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float n = normalizedValue();
    auto set = [&](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 aMin = fill->anchorMin(), aMax = fill->anchorMax();
        set(aMin, reverse ? 1.0f - n : 0.0f);
        set(aMax, reverse ? 1.0f : n);
        fill->SetAnchorsAndSize(aMin, aMax, fill->sizeDelta(), fill->anchoredPosition());
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 aMin = handle->anchorMin(), aMax = handle->anchorMax();
        set(aMin, reverse ? 1.0f - n : n);
        set(aMax, reverse ? 1.0f - n : n);
        handle->SetAnchorsAndSize(aMin, aMax, handle->sizeDelta(), handle->anchoredPosition());
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    // The parent is the track: it stays still while the handle's or fill's own anchors move, so it
    // gives a steady measure.
    if (RectTransform* handle = handleRect.Get()) area = handle->parentRect();
    if (!area)
        if (RectTransform* fill = fillRect.Get()) area = fill->parentRect();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  eventData.pressEventCamera(), local)) {
        return;
    }
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    Rect r = area->rect();
    float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) return;
    // Subtracting the rect's origin makes this independent of the pivot: a track from -50 with
    // width 200 and a press at 0 gives 50 / 200 = 0.25, or 0.75 when reversed.
    float n = ((axis == 0 ? local.x - r.x : local.y - r.y)) / length;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(Mathf::Clamp01(n));
}

void Slider::Start() {
    _value = Clamp(_value);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsActive() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsActive() && IsInteractable()) UpdateDrag(eventData);
}

// Lets small movements count at once, as there is no click to tell apart from a drag.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace Engine
