#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Sequence.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {
template <class T> class TypeBinding;
}
class UIManager;

// A full-screen panel; the manager shows one at a time. Show and hide fade the own canvas group in
// unscaled time, so panels animate while the game is paused.
class UIPanel : public Engine::Component {
public:
    static constexpr float AnimationSeconds = 0.25f;

    // Invoked once the panel is hidden; whoever opens the panel with a close action replaces it.
    std::function<void()> onClose = [] {};
    bool muffleSoundsWhileOpen = false;
    bool disableMainCameraWhileOpen = true;

    static void RegisterFields(Engine::TypeBinding<UIPanel>& b);

    void Awake() override;
    void OnEnable() override;
    virtual void Activate();
    virtual void Deactivate();
    // A hook for derived panels; it runs at every show with the object already active.
    virtual void Setup() {}
    virtual void Show(bool animate);
    virtual void Hide(bool animate);
    virtual Engine::Sequence CreateShowAnimation();
    virtual Engine::Sequence CreateHideAnimation();

    void Init(UIManager* manager);
    void OnHide();
    Engine::CanvasGroup* GetCanvasGroup() const { return _group.Get(); }

protected:
    friend class UIManager;
    Engine::Ref<Engine::CanvasGroup> _group;
    Engine::Ref<UIManager> _manager;
};
