/*
 * Places a labelled button at a given position and runs the callback from its latest Show when
 * OnCapture is invoked by its bound name.
 */
#include "game/ui/hud/UIBuildingContextButton.h"

#include "engine/scene/ComponentRegistry.h"

void UIBuildingContextButton::RegisterFields(Engine::TypeBinding<UIBuildingContextButton>& b) {
    b.Field("buttonLabel", &UIBuildingContextButton::buttonLabel)
        .Method("OnCapture", &UIBuildingContextButton::OnCapture);
}

void UIBuildingContextButton::Show(Engine::Vector3 pos, const std::string& label,
                                   std::function<void()> callback) {
    gameObject().SetActive(true);
    if (buttonLabel) buttonLabel->SetText(label);
    transform().SetPosition(pos);
    // An empty callback becomes a no-op, since calling an empty std::function throws.
    _callback = callback ? std::move(callback) : [] {};
}

void UIBuildingContextButton::Hide() {
    gameObject().SetActive(false);
}

void UIBuildingContextButton::OnCapture() {
    _callback();
}
