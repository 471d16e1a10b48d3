/*
 * Shows a fill over a target and counts down to hiding it. Each Display call restarts the
 * countdown, so the bar stays only while progress keeps being reported, and UpdateBar must be
 * driven from outside to move and expire it.
 */
#include "game/ui/world/UIProgressDisplay.h"

#include "engine/scene/ComponentRegistry.h"

void UIProgressDisplay::RegisterFields(Engine::TypeBinding<UIProgressDisplay>& b) {
    b.Field("progressImage", &UIProgressDisplay::progressImage)
        .Field("yOffset", &UIProgressDisplay::yOffset)
        .Field("playerBar", &UIProgressDisplay::playerBar)
        .Field("botBar", &UIProgressDisplay::botBar);
}

void UIProgressDisplay::SetColor(Type type) {
    if (progressImage) progressImage->SetColor(type == Type::Bot ? botBar : playerBar);
}

void UIProgressDisplay::Display(Engine::Transform* target, float progress) {
    gameObject().SetActive(true);
    _follow = target;
    if (progressImage) progressImage->SetFillAmount(progress);
    _autohideProgress = HideDelay;
}

void UIProgressDisplay::UpdateBar(float deltaTime) {
    // A bar already hidden stops counting here until Display activates it again.
    if (!progressImage || !progressImage->gameObject().activeInHierarchy()) return;
    _autohideProgress -= deltaTime;
    if (_autohideProgress <= 0.0f) {
        gameObject().SetActive(false);
        return;
    }
    if (_follow) transform().SetPosition(_follow->position() + Engine::Vector3::up() * yOffset);
}
