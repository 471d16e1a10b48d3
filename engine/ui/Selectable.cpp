/*
 * Tracks whether a pointer is pressed on or inside a widget, and answers whether the widget
 * accepts input. The pointer handlers record state even when it isn't interactable, so derived
 * widgets check that themselves.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Selectable::RegisterFields(TypeBinding<Selectable>& b) {
    b.Field("interactable", &Selectable::interactable).Field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Selectable::Awake() { RectTransform::Ensure(gameObject()); }

// Clears both flags, since a release or exit may not arrive while disabled and the widget would
// come back looking pressed.
void Selectable::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
}

void Selectable::OnPointerDown(PointerEventData&) { _pointerDown = true; }
void Selectable::OnPointerUp(PointerEventData&) { _pointerDown = false; }
void Selectable::OnPointerEnter(PointerEventData&) { _pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { _pointerInside = false; }

}  // namespace Engine
