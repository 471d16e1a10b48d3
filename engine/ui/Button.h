#pragma once

#include "engine/ui/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace Engine {

template <class T> class TypeBinding;

// Raises onClick when clicked while active and interactable; onClick.Invoke() always runs it.
class Button : public Selectable, public IPointerClickHandler {
public:
    AuthoredEvent<> onClick;

    static void RegisterFields(TypeBinding<Button>& b);

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine
