#pragma once

#include "engine/ui/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace Engine {

template <class T> class TypeBinding;
class Graphic;

// An on/off switch; a click flips it when active and interactable. onValueChanged hears changes only.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    AuthoredEvent<bool> onValueChanged;
    // Shown (enabled) while on.
    Ref<Graphic> graphic;

    static void RegisterFields(TypeBinding<Toggle>& b);

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Start() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void ShowState();
    bool _isOn = true;
};

}  // namespace Engine
