/*
 * Adds a delayed objective display and a start-battle button to the panel. Init schedules the
 * objective; the button is shown with a handler and hidden again through ToggleCombatInitButton,
 * which scales it in or out.
 */
#include "game/ui/hud/UICombatPanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"

void UICombatPanel::RegisterFields(Engine::TypeBinding<UICombatPanel>& b) {
    auto base = b.As<UIPanel>();
    // Registers the inherited fields too, so scene data can set them on this type.
    UIPanel::RegisterFields(base);
    b.Field("scenario", &UICombatPanel::scenario)
        .Field("combatInitButton", &UICombatPanel::combatInitButton)
        .Field("combatObjective", &UICombatPanel::combatObjective);
}

void UICombatPanel::Init() {
    if (scenario) scenario->gameObject().SetActive(false);
    Engine::Ref<UICombatPanel> self(this);
    Engine::Tweens::DelayedCall(
        ObjectiveDelaySeconds,
        [self] {
            // The panel may be gone when the delay ends.
            if (self) self->ShowCombatObjective();
        },
        true)
        .SetTarget(this);
}

void UICombatPanel::ShowCombatObjective() {
    if (combatObjective) combatObjective->SetActive(true);
}

void UICombatPanel::ShowCombatInitButton(std::function<void()> callback) {
    if (!combatInitButton) return;
    // Old handlers are removed so that repeated shows do not stack them. With an empty callback
    // the button appears but runs nothing.
    combatInitButton->onClick.RemoveAllListeners();
    if (callback) combatInitButton->onClick.AddListener(std::move(callback));
    ToggleCombatInitButton(true);
}

void UICombatPanel::HideCombatInitButton() {
    ToggleCombatInitButton(false);
}

void UICombatPanel::ToggleCombatInitButton(bool value) {
    if (!combatInitButton) return;
    Engine::Transform& t = combatInitButton->transform();
    // Stops a running scale, so a quick show after a hide does not fight over the size.
    Engine::Tweens::Kill(&t);
    // Presses are refused as soon as hiding begins, not when the button has vanished.
    combatInitButton->interactable = value;
    if (value) {
        t.gameObject().SetActive(true);
        t.SetLocalScale(Engine::Vector3::zero());
        Engine::Tweens::Scale(t, 1.0f, ButtonToggleSeconds).SetEase(Engine::Ease::OutBack);
        return;
    }
    // Hiding starts from full size, even if it interrupts a show.
    t.SetLocalScale(Engine::Vector3::one());
    Engine::Ref<Engine::GameObject> object(&t.gameObject());
    Engine::Tweens::Scale(t, 0.0f, ButtonToggleSeconds).SetEase(Engine::Ease::InBack).OnComplete([object] {
        if (object) object->SetActive(false);
    });
}
