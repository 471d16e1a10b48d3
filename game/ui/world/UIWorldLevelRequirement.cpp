/*
 * Pops up a level requirement or a coming-soon notice at a position or relative to a target, and
 * shrinks it away after displayFor seconds without another Show. The Show variants all end in
 * ShowInternal, which restarts the timer; Update ends the display and LateUpdate keeps the
 * position.
 */
#include "game/ui/world/UIWorldLevelRequirement.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"

void UIWorldLevelRequirement::RegisterFields(Engine::TypeBinding<UIWorldLevelRequirement>& b) {
    b.Field("displayFor", &UIWorldLevelRequirement::displayFor)
        .Field("holder", &UIWorldLevelRequirement::holder)
        .Field("levelText", &UIWorldLevelRequirement::levelText)
        .Field("levelState", &UIWorldLevelRequirement::levelState)
        .Field("comingSoonState", &UIWorldLevelRequirement::comingSoonState);
}

void UIWorldLevelRequirement::Show(Engine::Transform* target, Engine::Vector3 offset, int32_t levelReq) {
    ShowInternal(offset, target, levelReq);
}

void UIWorldLevelRequirement::Show(Engine::Vector3 position, int32_t levelReq) {
    ShowInternal(position, nullptr, levelReq);
}

void UIWorldLevelRequirement::Show(Engine::Transform* parent, Engine::Vector3 offset,
                                   CharacterTools::ToolType toolType) {
    (void)toolType;
    // A negative level selects the coming-soon state, so the tool type does not affect what is
    // shown.
    ShowInternal(offset, parent, -1);
}

void UIWorldLevelRequirement::ShowInternal(Engine::Vector3 position, Engine::Transform* target,
                                           int32_t levelReq) {
    _displayTimer = 0.0f;
    // Repeated calls while shown only refresh the content and the timer; the pop does not replay.
    if (!_isActive) Enable();
    _followTarget = target;
    // An offset when there is a target, a world position when there is none.
    _position = position;
    const bool comingSoon = levelReq < 0;
    if (comingSoonState) comingSoonState->SetActive(comingSoon);
    if (levelState) levelState->SetActive(!comingSoon);
    if (!comingSoon && levelText) levelText->SetText(std::to_string(levelReq));
}

void UIWorldLevelRequirement::Enable() {
    _isActive = true;
    if (!holder) return;
    Engine::Transform& t = holder->transform();
    holder->SetActive(true);
    // A shrink still running would fight the growth and switch the holder off at its end.
    Engine::Tweens::Kill(&t);
    t.SetLocalScale(Engine::Vector3::zero());
    Engine::Tweens::Scale(t, 1.0f, PopSeconds).SetEase(Engine::Ease::OutBack);
}

void UIWorldLevelRequirement::Disable() {
    _isActive = false;
    if (!holder) return;
    Engine::Transform& t = holder->transform();
    Engine::Tweens::Kill(&t);
    // Captured as a reference so the completion can tell when the holder is gone.
    Engine::Ref<Engine::GameObject> object = holder;
    Engine::Tweens::Scale(t, 0.0f, PopSeconds).SetEase(Engine::Ease::InBack).OnComplete([object] {
        if (object) object->SetActive(false);
    });
}

void UIWorldLevelRequirement::Start() {
    Disable();
}

void UIWorldLevelRequirement::Update() {
    if (!_isActive) return;
    _displayTimer += Engine::Time::deltaTime();
    if (_displayTimer > displayFor) {
        Disable();
        _displayTimer = 0.0f;
    }
}

void UIWorldLevelRequirement::LateUpdate() {
    // Tests the holder and not _isActive, so the notice keeps following its target while it
    // shrinks.
    if (!holder || !holder->activeSelf()) return;
    Engine::Transform* target = _followTarget.Get();
    transform().SetPosition(target ? _position + target->position() : _position);
}
