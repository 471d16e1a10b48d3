/*
 * Shows and hides the go-to-battle button with a scale animation and keeps its army counter
 * current. While the component is enabled it listens for created units and refreshes the counter
 * on each event. Toggle refreshes it too, before the button grows in. The canvas group takes input
 * only between the end of the grow and the start of the shrink.
 */
#include "game/ui/hud/UIGoToBattle.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/GameEvents.h"

void UIGoToBattle::RegisterFields(Engine::TypeBinding<UIGoToBattle>& b) {
    b.Field("armyCounter", &UIGoToBattle::armyCounter).Field("holder", &UIGoToBattle::holder);
}

void UIGoToBattle::Awake() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void UIGoToBattle::OnEnable() {
    // The handler captures this, so the id is kept for OnDisable to remove it.
    _unitCreatedId = GameEvents::OnUnitCreated.Add([this](Unit* unit) { OnUnitCreatedHandler(unit); });
}

void UIGoToBattle::OnDisable() {
    GameEvents::OnUnitCreated.Remove(_unitCreatedId);
    _unitCreatedId = 0;
}

void UIGoToBattle::OnUnitCreatedHandler(Unit* unit) {
    (void)unit;
    if (armyCounter) armyCounter->UpdateCounter();
}

void UIGoToBattle::Toggle(bool value) {
    if (!holder) return;
    Engine::Transform& t = *holder;
    // Drops a scale still running from an earlier toggle, so the two do not fight over the same
    // transform.
    Engine::Tweens::Kill(&t);
    Engine::Ref<Engine::CanvasGroup> group = _canvasGroup;
    if (value) {
        if (armyCounter) armyCounter->UpdateCounter();
        t.gameObject().SetActive(true);
        t.SetLocalScale(Engine::Vector3::zero());
        Engine::Tweens::Scale(t, 1.0f, ToggleSeconds)
            .SetEase(Engine::Ease::OutBack)
            .SetUnscaled()
            .OnComplete([group] {
                if (group) group->interactable = true;
            });
        return;
    }
    // Input goes off before the shrink starts, so a disappearing button cannot be pressed.
    if (group) group->interactable = false;
    Engine::Ref<Engine::Transform> ref(&t);
    t.SetLocalScale(Engine::Vector3::one());
    Engine::Tweens::Scale(t, 0.0f, ToggleSeconds)
        .SetEase(Engine::Ease::InBack)
        .SetUnscaled()
        .OnComplete([ref] {
            if (ref) ref->gameObject().SetActive(false);
        });
}
