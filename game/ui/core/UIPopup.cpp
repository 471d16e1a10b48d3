/*
 * Plays a popup's opening and closing and tells the manager when it is gone. Show activates the
 * object, animates background and window together and grants input at the end. Hide removes input
 * first, and OnHide then disables the object and sends the report that lets the next queued popup
 * open.
 */
#include "game/ui/core/UIPopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/core/UIManager.h"

void UIPopup::RegisterFields(Engine::TypeBinding<UIPopup>& b) {
    b.Field("bgCanvasGroup", &UIPopup::bgCanvasGroup)
        .Field("popupRect", &UIPopup::popupRect)
        .Field("muffleSoundsWhileOpen", &UIPopup::muffleSoundsWhileOpen);
}

void UIPopup::Awake() {
    _group = GetComponent<Engine::CanvasGroup>();
    // Remembered because the show animation sets the alpha to 0. A background designed at 0.6
    // fades back to 0.6, not to 1.
    if (bgCanvasGroup) _originalBgAlpha = bgCanvasGroup->alpha();
    // Input comes only with a finished show.
    Deactivate();
}

void UIPopup::OnEnable() {
    Setup();
}

void UIPopup::Activate() {
    if (!_group) return;
    _group->interactable = true;
    _group->blocksRaycasts = true;
}

void UIPopup::Deactivate() {
    if (!_group) return;
    _group->interactable = false;
    _group->blocksRaycasts = false;
}

void UIPopup::Show(bool animate) {
    // Activation comes first, so Setup has run before the animation starts.
    gameObject().SetActive(true);
    if (animate) {
        Engine::Ref<UIPopup> self(this);
        CreateShowAnimation().OnComplete([self] {
            if (self) self->Activate();
        });
    } else {
        Activate();
    }
    if (muffleSoundsWhileOpen && The::Sounds) The::Sounds->MuffleForUi();
}

void UIPopup::Hide(bool animate) {
    Deactivate();
    if (animate) {
        // Guards the callback against a popup destroyed during the animation.
        Engine::Ref<UIPopup> self(this);
        CreateHideAnimation().OnComplete([self] {
            if (self) self->OnHide();
        });
    } else {
        OnHide();
    }
    if (muffleSoundsWhileOpen && The::Sounds) The::Sounds->UnMuffleForUi();
}

void UIPopup::OnHide() {
    // Disabled before the report, because the manager may open another popup within that call.
    gameObject().SetActive(false);
    if (UIManager* manager = _manager.Get()) manager->OnPopupHidden(this);
}

Engine::Sequence UIPopup::CreateShowAnimation() {
    Engine::Tweens::Kill(&transform());
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    // Fixes the length at 0.25 s even with neither background nor window. The tweens inserted at 0
    // run alongside it.
    sequence.AppendInterval(AnimationSeconds);
    if (bgCanvasGroup) {
        bgCanvasGroup->SetAlpha(0.0f);
        sequence.Insert(0.0f, Engine::UITweens::Fade(*bgCanvasGroup, _originalBgAlpha, AnimationSeconds));
    }
    if (popupRect) {
        popupRect->transform().SetLocalScale(Engine::Vector3::zero());
        // OutBack overshoots full size slightly before settling at 1.
        sequence.Insert(0.0f, Engine::Tweens::Scale(popupRect->transform(), 1.0f, AnimationSeconds)
                                  .SetEase(Engine::Ease::OutBack));
    }
    return sequence.SetUnscaled().SetTarget(&transform());
}

// Starts from the current alpha and scale, so closing a half-open popup does not jump.
Engine::Sequence UIPopup::CreateHideAnimation() {
    Engine::Tweens::Kill(&transform());
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.AppendInterval(AnimationSeconds);
    if (bgCanvasGroup) sequence.Insert(0.0f, Engine::UITweens::Fade(*bgCanvasGroup, 0.0f, AnimationSeconds));
    if (popupRect)
        sequence.Insert(0.0f, Engine::Tweens::Scale(popupRect->transform(), 0.0f, AnimationSeconds)
                                  .SetEase(Engine::Ease::InBack));
    // This target is what the Kill at the start of either animation looks for.
    return sequence.SetUnscaled().SetTarget(&transform());
}

void UIPopup::Init(UIManager* manager) {
    _manager = manager;
}
