/*
 * Runs the scene's popups and panels. A popup request enters through RequestPopup, which creates
 * or updates one entry and calls Refresh. Refresh picks what may open, and ShowEntry moves it from
 * _popupQueue to _activePopups. When the popup reports its hide to OnPopupHidden, the entry is
 * dropped and Refresh runs again, so the queue advances without polling. Panels follow a shorter
 * loop: ShowPanelOf swaps the active one, and OnPanelHidden falls back to panels[0].
 */
#include "game/ui/core/UIManager.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/base/controls/CameraManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIRateUsPopup.h"
#include "game/ui/UISettingsPopup.h"

// A destroyed popup counts as inactive.
bool UIManager::PopupSettings::IsActive() const {
    UIPopup* popup = popupObj.Get();
    return popup && popup->isActiveAndEnabled();
}

void UIManager::RegisterFields(Engine::TypeBinding<UIManager>& b) {
    b.Field("popups", &UIManager::popups)
        .Field("panels", &UIManager::panels)
        .Field("panelHolder", &UIManager::panelHolder)
        .Field("blackFade", &UIManager::blackFade);
}

void UIManager::Start() {
    _canvas = GetComponent<Engine::Canvas>();
    if (_canvas && The::CameraManager) _canvas->worldCamera = The::CameraManager->uiCamera;
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    CheckAdaptForBanner();
    RestorePanel();
}

// Returns true only when a panel was really shown. A null panel still hides the previous one
// before the error is logged.
bool UIManager::ShowPanelOf(UIPanel* panel, const std::type_info& type, bool animate) {
    UIPanel* previous = _activePanel.Get();
    if (previous && previous == panel) return false;
    _activePanel = panel;
    // Its report finds it no longer active; with no new panel it restores the default one.
    if (previous) previous->Hide(false);
    if (!panel) {
        Engine::Log::Error("UI", "no panel of type " + TypeName(type) + " is registered");
        return false;
    }
    // OnHide reports through this pointer, so it has to be set before the panel can be shown and
    // hidden.
    panel->_manager = this;
    panel->Show(animate);
    return true;
}

// Keeps one entry per popup: a repeated request rewrites the flags of the existing entry. Without
// closeOthers that entry also keeps its place, so asking for prepend on a queued popup does not
// move it forward.
void UIManager::RequestPopup(UIPopup* popup, const std::type_info& type, const PopupSettings& flags) {
    if (!popup) {
        Engine::Log::Error("UI", "no popup of type " + TypeName(type) + " is registered");
        return;
    }
    auto forPopup = [popup](const Entry& e) { return e->popupObj.Get() == popup; };
    auto takeFlags = [&flags](PopupSettings& e) {
        e.animate = flags.animate;
        e.showOnTop = flags.showOnTop;
        e.prepend = flags.prepend;
        e.closeOthers = flags.closeOthers;
        e.pauseTime = flags.pauseTime;
    };

    auto queued = std::find_if(_popupQueue.begin(), _popupQueue.end(), forPopup);
    auto shown = std::find_if(_activePopups.begin(), _activePopups.end(), forPopup);
    Entry entry;
    if (queued != _popupQueue.end()) takeFlags(**queued);
    // A shown entry takes precedence over a queued one as the entry to work on.
    if (shown != _activePopups.end()) {
        takeFlags(**shown);
        entry = *shown;
    } else if (queued != _popupQueue.end()) {
        entry = *queued;
    }
    const bool listed = static_cast<bool>(entry);
    if (!listed) {
        entry = std::make_shared<PopupSettings>();
        entry->popupObj = popup;
        takeFlags(*entry);
        popup->_manager = this;
    }

    // An entry already listed is queued again only with closeOthers, because that branch empties
    // both lists, including the entry itself.
    if (entry->closeOthers || !listed) {
        if (entry->closeOthers) {
            // No hide animation, no hide report, no time-scale change.
            auto closing = _activePopups;
            _activePopups.clear();
            _popupQueue.clear();
            for (const Entry& e : closing)
                if (UIPopup* p = e->popupObj.Get()) p->gameObject().SetActive(false);
        }
        // prepend puts the entry at the front of the waiting popups; it does not interrupt one
        // that is already shown. For that the request needs showOnTop.
        if (entry->prepend)
            _popupQueue.insert(_popupQueue.begin(), entry);
        else
            _popupQueue.push_back(entry);
    }
    Refresh();
}

// Opens at most one on-top entry, then the front of the queue if nothing is active. With A shown
// and B, C queued, C being on top, C opens over A; B waits until both A and C have reported their
// hide.
void UIManager::Refresh() {
    const bool anyBefore = AnyActivePopup();
    auto onTop = std::find_if(_popupQueue.begin(), _popupQueue.end(),
                              [](const Entry& e) { return e->showOnTop && !e->IsActive(); });
    if (onTop != _popupQueue.end()) ShowEntry(*onTop);
    // Both checks are needed: a popup may hide itself inside its Show, and the nested Refresh may
    // already have opened the next one.
    if (!anyBefore && !AnyActivePopup() && !_popupQueue.empty()) ShowEntry(_popupQueue.front());
}

void UIManager::ShowEntry(const Entry& entry) {
    // The parameter may refer to an element of _popupQueue, which the erase below removes; this
    // copy keeps the entry alive and the comparison valid.
    Entry keep = entry;
    std::erase(_popupQueue, keep);
    _activePopups.push_back(keep);
    // Before the show: a popup that sets the time scale or hides itself in its Show has the last word.
    SetTimeScale(keep->pauseTime ? 0.0f : 1.0f);
    UIPopup* popup = keep->popupObj.Get();
    if (!popup) return;
    popup->Show(keep->animate);
    // The last sibling is drawn over its earlier siblings, so the newest popup covers those opened
    // before it.
    popup->transform().SetAsLastSibling();
}

// A report from a popup that is not in the active list is ignored, so a second hide changes
// nothing.
void UIManager::OnPopupHidden(UIPopup* popup) {
    auto shown = std::find_if(_activePopups.begin(), _activePopups.end(),
                              [popup](const Entry& e) { return e->popupObj.Get() == popup; });
    if (shown == _activePopups.end()) return;
    // Time is restored before Refresh, so a next popup that also pauses can set the scale back to
    // 0.
    if ((*shown)->pauseTime) SetTimeScale(1.0f);
    _activePopups.erase(shown);
    Refresh();
}

// When another panel is already active, only the hide is noted, and RestorePanel returns at once.
void UIManager::OnPanelHidden(UIPanel* panel) {
    if (_activePanel.Get() == panel) _activePanel = nullptr;
    RestorePanel();
}

// Does nothing while a panel is active or without a first panel. If panels[0] itself is hidden and
// nothing replaced it, it is shown again.
void UIManager::RestorePanel() {
    if (_activePanel || panels.empty() || !panels[0]) return;
    UIPanel* panel = panels[0].Get();
    _activePanel = panel;
    panel->_manager = this;
    panel->Show(true);
}

// The queue is emptied first, or each hide report would open the next waiting popup. The loop
// walks a copy, newest first, because those reports erase from _activePopups.
void UIManager::HideAllPopups() {
    _popupQueue.clear();
    auto shown = _activePopups;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (UIPopup* popup = (*it)->popupObj.Get()) popup->Hide(false);
    _activePopups.clear();
}

// Looks the group up again if none is cached, so ToggleUI also works before Start.
Engine::CanvasGroup* UIManager::Group() {
    if (!_canvasGroup) _canvasGroup = GetComponent<Engine::CanvasGroup>();
    return _canvasGroup.Get();
}

void UIManager::ToggleUI(bool value, bool animated) {
    Engine::CanvasGroup* group = Group();
    if (!group) return;
    // Input switches at once; only the alpha takes time.
    group->interactable = value;
    const float end = value ? 1.0f : 0.0f;
    if (animated) {
        group->SetAlpha(1.0f - end);
        Engine::UITweens::Fade(*group, end, ToggleUISeconds).SetEase(Engine::Ease::InOutSine);
    } else {
        group->SetAlpha(end);
    }
}

Engine::Tween UIManager::ToggleBlackFade(bool value, float duration) {
    Engine::Image* image = blackFade.Get();
    if (!image) return {};
    // Stops tweens aimed at the image, so an earlier fade does not compete for its alpha.
    Engine::Tweens::Kill(image);
    if (value) image->gameObject().SetActive(true);
    image->SetAlpha(value ? 0.0f : 1.0f);
    Engine::Ref<Engine::Image> fade(image);
    // Fading out ends by disabling the image. The Ref lets the callback notice that the image was
    // destroyed meanwhile.
    return Engine::UITweens::Fade(*image, value ? 1.0f : 0.0f, duration).OnComplete([fade, value] {
        if (!value && fade) fade->gameObject().SetActive(false);
    });
}

bool UIManager::IsAdSaveUI() const {
    if (GameUtils::IsScene(GameUtils::COMBAT_SCENE)) return false;
    if (const UIBasePanel* panel = GetPanel<UIBasePanel>(); panel && panel->isActiveAndEnabled()) return true;
    const UISettingsPopup* settings = GetPopup<UISettingsPopup>();
    return settings && settings->isActiveAndEnabled();
}

bool UIManager::CanShowRate(const std::string& objectiveId) {
    if (SaveController::General().appRated) return false;
    // Split at every comma; blanks stay part of the ids.
    const std::string& list = HalvaneSpace::HalvaneManager::remoteConfig.rate_us_show_after_objectives;
    size_t start = 0;
    while (true) {
        // Each piece is compared whole. For "q1,q2, q3" the loop tests "q1" from 0, "q2" from 3
        // and " q3" from 6, so "q3" does not match. An empty list matches only an empty id.
        size_t comma = list.find(',', start);
        if (list.compare(start, comma == std::string::npos ? std::string::npos : comma - start,
                         objectiveId) == 0)
            return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

// The result tells whether the rating was allowed, even when no manager exists to show it. The
// popup is animated, pauses time and waits its turn in the queue.
bool UIManager::TryRateAfterObjective(const std::string& objectiveId) {
    if (!CanShowRate(objectiveId)) return false;
    if (UIManager* manager = The::UIManager.Get())
        manager->ShowPopup<UIRateUsPopup>(true, false, false, false, true);
    return true;
}

void UIManager::CheckAdaptForBanner() {
    const auto& remote = HalvaneSpace::HalvaneManager::remoteConfig;
    // A minimum level of -1 turns the adaptation off. With a minimum of 5, level 4 keeps the old
    // padding and level 5 gets the banner's.
    if (remote.min_show_banner_level == -1 || !panelHolder) return;
    if (SaveController::Player().level < remote.min_show_banner_level) return;
    panelHolder->padding.bottom = remote.banner_padding;
    panelHolder->SetLayoutDirty();
}

// Appended last, so GetPopup still returns an earlier registered popup that matches the type.
void UIManager::DebugPushPopup(UIPopup* popup) {
    if (!popup) return;
    popups.emplace_back(popup);
    popup->gameObject().SetActive(false);
}

void UIManager::DebugPushPopup(UIPanel* panel) {
    if (!panel) return;
    panels.emplace_back(panel);
    panel->gameObject().SetActive(false);
    // Comes after the deactivation: if this is the first panel and none is active, it is shown
    // right here.
    RestorePanel();
}

void UIManager::SetTimeScale(float scale) const {
    if (CoreSceneManager* scenes = The::CoreSceneManager.Get()) scenes->SetTimeScale(scale);
}

std::string UIManager::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling
    // fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
