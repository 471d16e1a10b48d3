/*
 * Keeps a switch's value and its graphic in step: clicks and SetIsOn go through
 * SetIsOnWithoutNotify, which stores the value and shows it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::RegisterFields(TypeBinding<Toggle>& b) {
    auto base = b.As<Selectable>();
    Selectable::RegisterFields(base);
    // Loading writes _isOn directly, without an event or a graphic update; Start shows the loaded
    // state later.
    b.Field("onValueChanged", &Toggle::onValueChanged)
        .Field("graphic", &Toggle::graphic)
        .Field("isOn", [](Toggle& t, const nlohmann::json& v, LoadContext& ctx) { ReadField(v, t._isOn, ctx); });
}

void Toggle::SetIsOn(bool value) {
    if (value == _isOn) return;
    // The state is stored and shown first, so listeners already see the new value.
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::Start() { ShowState(); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace Engine
