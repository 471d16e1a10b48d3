/*
 * Turns pointer events into scale tweens on the target and into sounds. A press sets _down and a
 * release clears it, and enter and exit react only while it is set, so hovering without a press
 * changes nothing. Each handler asks Blocked first, and scale changes go through ScaleTo, which
 * keeps the running tween in _activeTween.
 */
#include "game/ui/anim/UIButtonScaleAnim.h"

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"

namespace {

// Takes the sound as a pointer to member, so it is looked up only at play time; with no Sounds or
// an unset effect it stays silent.
void PlayUiSound(Engine::AssetRef<SoundEffect> Sounds::*effect) {
    const Sounds* sounds = The::Sounds.get();
    if (sounds && sounds->*effect) (sounds->*effect)->Play(1.0f);
}

} // namespace

void UIButtonScaleAnim::RegisterFields(Engine::TypeBinding<UIButtonScaleAnim>& b) {
    b.Field("scaleFrom", &UIButtonScaleAnim::scaleFrom)
        .Field("scaleTo", &UIButtonScaleAnim::scaleTo)
        .Field("scaleTime", &UIButtonScaleAnim::scaleTime)
        .Field("ease", &UIButtonScaleAnim::ease)
        .Field("ignoreTimeScale", &UIButtonScaleAnim::ignoreTimeScale)
        .Field("target", &UIButtonScaleAnim::target)
        .Field("restartAnimation", &UIButtonScaleAnim::restartAnimation);
}

void UIButtonScaleAnim::Awake() {
    // A target assigned earlier is kept.
    if (!target) target = &transform();
}

Engine::Selectable* UIButtonScaleAnim::Target() {
    // The flag, not the pointer, marks the lookup as done, so an object without a selectable is
    // not searched again.
    if (!_selectableLooked) {
        _selectableLooked = true;
        selectable = GetComponent<Engine::Selectable>();
    }
    return selectable.Get();
}

bool UIButtonScaleAnim::Blocked() {
    Engine::Selectable* own = Target();
    // An object without a selectable is not blocked.
    return own && !own->IsInteractable();
}

void UIButtonScaleAnim::ScaleTo(float scale, float duration) {
    // Killed first, so the old tween does not go on writing the scale beside the new one.
    _activeTween.Kill();
    Engine::Transform* scaled = target.Get();
    if (!scaled) return;
    _activeTween = Engine::Tweens::Scale(*scaled, scale, duration).SetEase(ease).SetUnscaled(ignoreTimeScale);
}

void UIButtonScaleAnim::ToggleAnimator(bool value) {
    if (!restartAnimation) return;
    if (auto* animator = GetComponent<Engine::Animator>()) animator->SetEnabled(value);
}

void UIButtonScaleAnim::OnPointerDown(Engine::PointerEventData&) {
    if (Blocked()) return;
    ScaleTo(scaleTo, PressTimeFactor * scaleTime);
    _down = true;
    // An enabled animator could write the scale too, so it is off while the button is held.
    ToggleAnimator(false);
    PlayUiSound(&Sounds::clickDown);
}

void UIButtonScaleAnim::OnPointerUp(Engine::PointerEventData&) {
    if (Blocked()) return;
    ScaleTo(scaleFrom, scaleTime);
    _down = false;
    ToggleAnimator(true);
}

void UIButtonScaleAnim::OnPointerEnter(Engine::PointerEventData&) {
    if (Blocked() || !_down) return;
    ScaleTo(scaleTo, scaleTime);
}

void UIButtonScaleAnim::OnPointerExit(Engine::PointerEventData&) {
    if (Blocked() || !_down) return;
    ScaleTo(scaleFrom, scaleTime);
}

void UIButtonScaleAnim::OnPointerClick(Engine::PointerEventData&) {
    if (Blocked()) return;
    PlayUiSound(&Sounds::click);
}
