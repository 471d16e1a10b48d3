/*
 * Passes pointer clicks on to onClick and binds that event for scene files.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::RegisterFields(TypeBinding<Button>& b) {
    // The base class binds its own fields through a view of the same binding.
    auto base = b.As<Selectable>();
    Selectable::RegisterFields(base);
    b.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
