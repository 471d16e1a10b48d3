#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
template <class T> class TypeBinding;
}
class UIManager;

// Base of every popup. Popups open only through the manager's queue: the window pops in over a
// dimmed background in unscaled time, so it animates while the game is paused.
class UIPopup : public Engine::Component {
public:
    static constexpr float AnimationSeconds = 0.25f;

    Engine::Ref<Engine::CanvasGroup> bgCanvasGroup;
    Engine::Ref<Engine::RectTransform> popupRect;
    bool muffleSoundsWhileOpen = false;

    static void RegisterFields(Engine::TypeBinding<UIPopup>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override {}
    virtual void Activate();
    virtual void Deactivate();
    // A hook for derived popups; it runs at every show with the object already active.
    virtual void Setup() {}
    virtual void Show(bool animate);
    virtual void Hide(bool animate);
    virtual void OnHide();
    virtual Engine::Sequence CreateShowAnimation();
    virtual Engine::Sequence CreateHideAnimation();

    void Init(UIManager* manager);

protected:
    // Only concrete popups are made.
    UIPopup() = default;

    friend class UIManager;
    Engine::Ref<Engine::CanvasGroup> _group;
    Engine::Ref<UIManager> _manager;
    float _originalBgAlpha = 1.0f;
};
