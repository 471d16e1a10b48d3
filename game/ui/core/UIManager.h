#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ui/core/UIPanel.h"
#include "game/ui/core/UIPopup.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The scene's interface root on its screen canvas: one panel at a time (the first registered one
// when no other is shown) and a queue of popups, each request with its own settings.
class UIManager : public Engine::Component {
public:
    // One request for a popup; a popup has at most one, queued or shown.
    class PopupSettings {
    public:
        Engine::Ref<UIPopup> popupObj;
        bool animate = false;
        bool showOnTop = false;
        bool prepend = false;
        bool closeOthers = false;
        bool pauseTime = false;

        bool IsActive() const;
    };

    static constexpr float ToggleUISeconds = 0.2f;

    std::vector<Engine::Ref<UIPopup>> popups;
    // panels[0] is the default panel.
    std::vector<Engine::Ref<UIPanel>> panels;
    Engine::Ref<Engine::VerticalLayoutGroup> panelHolder;
    Engine::Ref<Engine::Image> blackFade;

    static void RegisterFields(Engine::TypeBinding<UIManager>& b);

    void Start() override;

    template <class T> T* GetPanel() const {
        for (const auto& panel : panels)
            if (auto* found = dynamic_cast<T*>(panel.Get())) return found;
        return nullptr;
    }
    template <class T> T* GetPopup() const {
        for (const auto& popup : popups)
            if (auto* found = dynamic_cast<T*>(popup.Get())) return found;
        return nullptr;
    }

    // Null when T is already the active panel, or when no panel of type T is registered.
    template <class T> T* ShowPanel(bool animate) {
        T* panel = GetPanel<T>();
        return ShowPanelOf(panel, typeid(T), animate) ? panel : nullptr;
    }
    template <class T>
    void ShowPopup(bool animate, bool prepend, bool onTop, bool hideOthers, bool pauseTime) {
        PopupSettings flags;
        flags.animate = animate;
        flags.prepend = prepend;
        flags.showOnTop = onTop;
        flags.closeOthers = hideOthers;
        flags.pauseTime = pauseTime;
        RequestPopup(GetPopup<T>(), typeid(T), flags);
    }

    void OnPanelHidden(UIPanel* panel);
    void OnPopupHidden(UIPopup* popup);
    void RestorePanel();
    void HideAllPopups();
    bool AnyActivePopup() const { return ActivePopupCount() > 0; }
    // Where an interstitial's countdown may run: the base panel or the settings popup is shown,
    // never in the battle scene.
    bool IsAdSaveUI() const;
    int ActivePopupCount() const { return static_cast<int>(_activePopups.size()); }
    Engine::Canvas* GetCanvas() const { return _canvas.Get(); }
    UIPanel* GetActivePanel() const { return _activePanel.Get(); }

    // The whole interface's input and alpha; animated, the alpha comes from the opposite value in game time.
    void ToggleUI(bool value, bool animated);
    // Completes with the fade; an empty tween (already complete) without the black image.
    Engine::Tween ToggleBlackFade(bool value, float duration);

    static bool CanShowRate(const std::string& objectiveId);
    static bool TryRateAfterObjective(const std::string& objectiveId);

    void CheckAdaptForBanner();
    void DebugPushPopup(UIPopup* popup);
    void DebugPushPopup(UIPanel* panel);

private:
    using Entry = std::shared_ptr<PopupSettings>;

    bool ShowPanelOf(UIPanel* panel, const std::type_info& type, bool animate);
    void RequestPopup(UIPopup* popup, const std::type_info& type, const PopupSettings& flags);
    void Refresh();
    void ShowEntry(const Entry& entry);
    void SetTimeScale(float scale) const;
    Engine::CanvasGroup* Group();
    static std::string TypeName(const std::type_info& type);

    std::vector<Entry> _popupQueue;
    std::vector<Entry> _activePopups;
    Engine::Ref<UIPanel> _activePanel;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};
