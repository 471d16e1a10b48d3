/*
 * Drives a panel through show and hide. Show activates the object, fades it in and grants input
 * when the fade completes; Hide takes input away first, fades out and ends in OnHide, which
 * disables the object, runs onClose and reports to the manager. Both animations carry the
 * transform as their target, which is how one finds and stops the other.
 */
#include "game/ui/core/UIPanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/base/controls/CameraManager.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/core/UIManager.h"

void UIPanel::RegisterFields(Engine::TypeBinding<UIPanel>& b) {
    b.Field("muffleSoundsWhileOpen", &UIPanel::muffleSoundsWhileOpen)
        .Field("disableMainCameraWhileOpen", &UIPanel::disableMainCameraWhileOpen);
}

void UIPanel::Awake() {
    _group = GetComponent<Engine::CanvasGroup>();
    // Input comes only with a finished show.
    Deactivate();
}

void UIPanel::OnEnable() {
    Setup();
}

void UIPanel::Activate() {
    if (!_group) return;
    _group->interactable = true;
    _group->blocksRaycasts = true;
}

void UIPanel::Deactivate() {
    if (!_group) return;
    _group->interactable = false;
    _group->blocksRaycasts = false;
}

void UIPanel::Show(bool animate) {
    gameObject().SetActive(true);
    if (animate) {
        // The panel may be destroyed before the fade ends; the Ref then reads as null and the
        // callback does nothing.
        Engine::Ref<UIPanel> self(this);
        CreateShowAnimation().OnComplete([self] {
            if (self) self->Activate();
        });
    } else {
        Activate();
    }
    if (muffleSoundsWhileOpen && The::Sounds) The::Sounds->MuffleForUi();
    if (disableMainCameraWhileOpen && The::CameraManager)
        The::CameraManager->ToggleMainCameraActive(false, 0.5f);
}

void UIPanel::Hide(bool animate) {
    Deactivate();
    if (animate) {
        Engine::Ref<UIPanel> self(this);
        CreateHideAnimation().OnComplete([self] {
            if (self) self->OnHide();
        });
    } else {
        OnHide();
    }
    // With an animation, sounds and camera come back as the fade starts, not when it ends.
    if (muffleSoundsWhileOpen && The::Sounds) The::Sounds->UnMuffleForUi();
    if (disableMainCameraWhileOpen && The::CameraManager)
        The::CameraManager->ToggleMainCameraActive(true, 0.0f);
}

Engine::Sequence UIPanel::CreateShowAnimation() {
    Engine::Tweens::Kill(&transform());
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    if (_group) {
        _group->SetAlpha(0.0f);
        sequence.Append(Engine::UITweens::Fade(*_group, 1.0f, AnimationSeconds));
    } else {
        // Without a group there is nothing to fade, but the same delay keeps the completion at
        // 0.25 s.
        sequence.AppendInterval(AnimationSeconds);
    }
    return sequence.SetUnscaled().SetTarget(&transform());
}

// Sets no starting alpha, so a hide during a show continues from the current value without a jump.
Engine::Sequence UIPanel::CreateHideAnimation() {
    Engine::Tweens::Kill(&transform());
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    if (_group)
        sequence.Append(Engine::UITweens::Fade(*_group, 0.0f, AnimationSeconds));
    else
        sequence.AppendInterval(AnimationSeconds);
    return sequence.SetUnscaled().SetTarget(&transform());
}

void UIPanel::Init(UIManager* manager) {
    _manager = manager;
}

void UIPanel::OnHide() {
    gameObject().SetActive(false);
    // The action may replace itself.
    auto close = onClose;
    // Runs before the report: a panel that the action opens through the manager is already active
    // by then, so the default panel is not restored.
    if (close) close();
    if (UIManager* manager = _manager.Get()) manager->OnPanelHidden(this);
}
