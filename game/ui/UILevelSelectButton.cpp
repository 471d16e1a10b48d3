/*
 * Switches a level button between its three looks and decides what a click does. SetState stores
 * the state, sets whether the button reacts, and shows or hides the icons, either at once or with
 * scale tweens. OnClick reads the stored state, so looks and behaviour change together only
 * through SetState.
 */
#include "game/ui/UILevelSelectButton.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/base/buildings/BaseManager.h"
#include "game/combat/CombatInstance.h"
#include "game/foundation/core/The.h"
#include "game/ui/world/UIFloatingText.h"

void UILevelSelectButton::RegisterFields(Engine::TypeBinding<UILevelSelectButton>& b) {
    b.Field("targetIcon", &UILevelSelectButton::targetIcon)
        .Field("defaultIcon", &UILevelSelectButton::defaultIcon)
        .Field("completedIcon", &UILevelSelectButton::completedIcon)
        .Field("completeVfxPrefab", &UILevelSelectButton::completeVfxPrefab)
        .Field("levelText", &UILevelSelectButton::levelText)
        .Method("OnClick", &UILevelSelectButton::OnClick);
}

void UILevelSelectButton::SetLevelText(int level) {
    if (levelText) levelText->SetText("LEVEL " + std::to_string(level));
}

// Measured from the button's anchor; the level popup uses it to size its corruption bar.
float UILevelSelectButton::GetVerticalPos() const {
    return Engine::RectTransform::Ensure(gameObject()).anchoredPosition().y;
}

void UILevelSelectButton::ScaleIn(Engine::GameObject* icon) {
    if (!icon) return;
    Engine::Transform& t = icon->transform();
    // A tween still running on this icon would fight over the scale. SetTarget below registers the
    // new tween under the same key, so a later call can find and stop it.
    Engine::Tweens::Kill(&t);
    t.SetLocalScale(Engine::Vector3::zero());
    Engine::Tweens::Scale(t, 1.0f, StateSeconds).SetEase(Engine::Ease::OutBack).SetTarget(&t);
}

void UILevelSelectButton::ScaleOut(Engine::GameObject* icon) {
    if (!icon) return;
    Engine::Transform& t = icon->transform();
    Engine::Tweens::Kill(&t);
    t.SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    // The icon may be destroyed before the tween ends, so the callback checks a reference instead
    // of keeping a raw pointer.
    Engine::Ref<Engine::GameObject> object(icon);
    Engine::Tweens::Scale(t, 0.0f, StateSeconds)
        .SetEase(Engine::Ease::InBack)
        .SetTarget(&t)
        .OnComplete([object] {
            // Switched off only after shrinking, or the animation would not be seen.
            if (object) object->SetActive(false);
        });
}

void UILevelSelectButton::SetState(State state, bool animated) {
    _state = state;
    // The start from the targeted state goes through a control of its own.
    if (auto* button = GetComponent<Engine::Button>()) button->interactable = state == State::Default;
    switch (state) {
    case State::Default:
        if (defaultIcon) {
            defaultIcon->SetActive(true);
            // An earlier ScaleOut leaves the icon at scale zero, where it would be active but
            // invisible.
            defaultIcon->transform().SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
        }
        if (targetIcon) targetIcon->SetActive(false);
        if (completedIcon) completedIcon->SetActive(false);
        break;
    case State::Targeted:
        if (completedIcon) completedIcon->SetActive(false);
        // The default icon stays on in this state; the target icon is shown in addition to it.
        if (defaultIcon) defaultIcon->SetActive(true);
        if (targetIcon) {
            targetIcon->SetActive(true);
            if (animated) ScaleIn(targetIcon.Get());
        }
        break;
    case State::Complete:
        if (completedIcon) completedIcon->SetActive(true);
        // Without animation the other two icons go off at once. With it they stay as they are
        // here, and ScaleOut turns them off when it ends.
        if (!animated) {
            if (targetIcon) targetIcon->SetActive(false);
            if (defaultIcon) defaultIcon->SetActive(false);
            break;
        }
        // The effect is created under this button, so it moves with it when the list scrolls.
        if (completeVfxPrefab) world().Instantiate(*completeVfxPrefab, &transform());
        ScaleOut(defaultIcon.Get());
        ScaleOut(targetIcon.Get());
        ScaleIn(completedIcon.Get());
        break;
    }
}

void UILevelSelectButton::OnClick() {
    switch (_state) {
    case State::Default:
        // A locked level only explains itself with a text spawned at the button.
        UIFloatingText::Spawn(LockedText, &Engine::RectTransform::Ensure(gameObject()), Engine::Vector2(0.0f, 0.0f),
                              LockedTextSize, Engine::Color::white(), false);
        break;
    case State::Targeted:
        // The base is stored before the battle is started. GoToBattle receives no level, so this
        // button does not choose which one is fought.
        if (The::BaseManager) The::BaseManager->SaveBase();
        CombatInstance::GoToBattle();
        break;
    case State::Complete:
        break;
    }
}
