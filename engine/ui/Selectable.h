#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

template <class T> class TypeBinding;
class Graphic;

// A widget the player can use: interactable on its own and through the canvas groups above it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    // The graphic that shows the widget's state (kept for the window backend).
    Ref<Graphic> targetGraphic;

    static void RegisterFields(TypeBinding<Selectable>& b);

    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsInteractable() const;
    bool isPointerDown() const { return _pointerDown; }
    bool isPointerInside() const { return _pointerInside; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

private:
    bool _pointerDown = false;
    bool _pointerInside = false;
};

}  // namespace Engine
