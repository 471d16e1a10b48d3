/*
 * Builds a small UI scene from JSON text and gives tests a world they step frame by frame. SetUp
 * clears static state that could pass from one test to the next and registers the component types.
 * Build then loads the scene, finds the managers in it, publishes them through The and runs one
 * frame. From there tests act through the UI manager, advance time with w.Step or Seconds, and
 * read the outcome from the trace, the recorded time scales, the counters or the log. Build has to
 * follow SetUp, because the JSON names component types by their registered strings.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/RegisterCameraComponents.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/base/controls/CameraManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/RegisterUIGameComponents.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/core/AndroidBackButton.h"
#include "game/ui/core/UIBlur.h"
#include "game/ui/core/UIManager.h"
#include "tests/support/HeadlessWorld.h"

namespace UITests {

// Records every time-scale request.
class UITestSceneManager : public CoreSceneManager {
public:
    // Passes the binding on to the base class, so its fields can be set from scene data for this
    // type too; timeScales stays unbound.
    static void RegisterFields(Engine::TypeBinding<UITestSceneManager>& b) {
        CoreSceneManager::RegisterFields(b);
    }
    // Replaces the base Init, so a virtual call to it does none of the base class's work.
    void Init() override {}
    // Stores the value before the base applies it, so a request that repeats the current scale
    // still adds an entry.
    void SetTimeScale(float time) override {
        timeScales.push_back(time);
        CoreSceneManager::SetTimeScale(time);
    }
    // In call order, oldest first. Nothing here empties it, so a test compares against a size it
    // took earlier.
    std::vector<float> timeScales;
};

// A popup that writes what happened to it into a shared trace: "<name> show", "<name> hide".
template <int N> class TracePopup : public UIPopup {
public:
    // A static member of a template exists once per instantiation, so PopupA to PopupD have four
    // separate pointers, and each must be set and cleared.
    static inline std::vector<std::string>* trace = nullptr;
    int shows = 0;
    int onHides = 0;
    // The entry is written before the base call, so whatever that call sets off in other popups is
    // traced after it.
    void Show(bool animate) override {
        ++shows;
        if (trace) trace->push_back(gameObject().name + " show");
        UIPopup::Show(animate);
    }
    void OnHide() override {
        ++onHides;
        if (trace) trace->push_back(gameObject().name + " hide");
        UIPopup::OnHide();
    }
};
using PopupA = TracePopup<0>;
using PopupB = TracePopup<1>;
using PopupC = TracePopup<2>;
using PopupD = TracePopup<3>;
// Neither registered in SetUp nor placed in the scene by Build, so tests can ask for a type the
// manager was not given.
class NeverRegisteredPopup : public UIPopup {};

// Pauses the game by itself when shown, as the settings popup does.
class SelfPausingPopup : public UIPopup {
public:
    // The pause request comes after the base Show, so it is the later entry in timeScales. It goes
    // through The::CoreSceneManager, which Build assigns only when withManager is true.
    void Show(bool animate) override {
        UIPopup::Show(animate);
        The::CoreSceneManager->SetTimeScale(0.0f);
    }
};

// Finds nothing to show and closes at once, as the perk popup without a card does.
class SelfHidingPopup : public UIPopup {
public:
    // Hide runs inside Show, so the popup has already been told to close when control returns to
    // whoever showed it.
    void Show(bool animate) override {
        UIPopup::Show(animate);
        Hide(false);
    }
};

// Counts Setup calls. The base Setup is not called, so the counter is the only effect.
class OtherPanel : public UIPanel {
public:
    int setups = 0;
    void Setup() override { ++setups; }
};
class NeverRegisteredPanel : public UIPanel {};

// The base scene's interface: the manager on a camera canvas with the base panel as the default,
// another panel, the test popups, a black fade, the scene manager and a camera director whose main
// camera the panels switch.
class UITest : public ::testing::Test {
protected:
    // A sixteenth of a second is exact in binary floating point, so adding up frames brings no
    // rounding error: 16 frames make exactly 1 second.
    explicit UITest(float frameDelta = 1.0f / 16.0f) : w(frameDelta) {}

    // The resets come first because these statics outlive a single test. No scene exists yet when
    // this returns: manager and scenes stay null until Build runs. A new test component needs a
    // Register call here whose string equals the "type" used in the JSON.
    void SetUp() override {
        Engine::Screen::ResetForTests();
        The::ResetForTests();
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        AndroidBackButton::ResetForTests();
        UIBlur::ResetForTests();
        PopupA::trace = PopupB::trace = PopupC::trace = PopupD::trace = &trace;
        Engine::RegisterUIComponents(w.registry());
        Engine::RegisterCameraComponents(w.registry());
        RegisterUIGameComponents(w.registry());
        w.registry().Register<UITestSceneManager>("UITestSceneManager");
        w.registry().Register<CameraManager>("CameraManager");
        w.registry().Register<PopupA>("PopupA");
        w.registry().Register<PopupB>("PopupB");
        w.registry().Register<PopupC>("PopupC");
        w.registry().Register<PopupD>("PopupD");
        w.registry().Register<SelfPausingPopup>("SelfPausingPopup");
        w.registry().Register<SelfHidingPopup>("SelfHidingPopup");
        w.registry().Register<OtherPanel>("OtherPanel");
    }
    // The popup pointers must be cleared because trace is destroyed with the fixture, and before
    // w, since members go in reverse order of declaration. A popup hidden while the world is torn
    // down would otherwise write into a dead vector.
    void TearDown() override {
        PopupA::trace = PopupB::trace = PopupC::trace = PopupD::trace = nullptr;
        The::ResetForTests();
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        AndroidBackButton::ResetForTests();
        UIBlur::ResetForTests();
        Engine::Screen::ResetForTests();
    }

    // Returns the JSON of one inactive popup with a background and a window. The id doubles as the
    // object name, so popup "a" traces as "a show". The refs are full paths such as
    // "ui/popups/a/bg", so the result must sit under the "popups" child of "ui"; the path also
    // keeps the repeated ids "bg" and "window" apart.
    static std::string Popup(const std::string& id, const std::string& type) {
        return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "active": false,
            "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
                            { "type": ")" +
               type + R"(", "fields": {
                                "bgCanvasGroup": { "ref": "ui/popups/)" +
               id + R"(/bg", "component": "CanvasGroup" },
                                "popupRect": { "ref": "ui/popups/)" +
               id + R"(/window", "component": "RectTransform" } } } ],
            "children": [
              { "id": "bg", "name": "Background", "components": [ { "type": "RectTransform" },
                                                                  { "type": "CanvasGroup", "fields": { "alpha": 0.8 } } ] },
              { "id": "window", "name": "Window", "components": [ { "type": "RectTransform" } ] } ] })";
    }
    // The type must be the one given to Popup for the same id, as the reference names both the
    // object and its component.
    static std::string PopupRef(const std::string& id, const std::string& type) {
        return R"({ "ref": "ui/popups/)" + id + R"(", "component": ")" + type + R"(" })";
    }

    // Loads the scene and runs the first frame, in which the manager restores its default panel.
    void Build(bool withManager = true) {
        // The objects and the references to them are two separate lists. A popup added to one
        // needs an entry in the other, or the manager's list and the scene disagree.
        std::string popups = Popup("a", "PopupA") + "," + Popup("b", "PopupB") + "," + Popup("c", "PopupC") +
                             "," + Popup("d", "PopupD") + "," + Popup("pausing", "SelfPausingPopup") + "," +
                             Popup("hiding", "SelfHidingPopup") + "," + Popup("rate", "UIRateUsPopup");
        std::string popupRefs =
            PopupRef("a", "PopupA") + "," + PopupRef("b", "PopupB") + "," + PopupRef("c", "PopupC") + "," +
            PopupRef("d", "PopupD") + "," + PopupRef("pausing", "SelfPausingPopup") + "," +
            PopupRef("hiding", "SelfHidingPopup") + "," + PopupRef("rate", "UIRateUsPopup");
        std::string scene = R"({ "objects": [)";
        // The fragment ends in a comma because the camera object always follows it.
        if (withManager)
            scene +=
                R"({ "id": "scene", "name": "SceneManager", "components": [ { "type": "UITestSceneManager" } ] },)";
        scene += R"(
          { "id": "main", "name": "Main Camera", "components": [
              { "type": "Camera", "fields": { "isMain": true } },
              { "type": "CameraManager", "fields": { "mainCamera": { "ref": "main", "component": "Camera" },
                                                     "uiCamera": { "ref": "uiCamera", "component": "Camera" } } } ] },
          { "id": "uiCamera", "name": "UICamera", "transform": { "position": [0, 0, -100] },
            "components": [ { "type": "Camera", "fields": { "orthographic": true } } ] },
          { "id": "ui", "name": "UI",
            "components": [ { "type": "Canvas", "fields": { "renderMode": 1 } },
                            { "type": "CanvasScaler", "fields": { "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 } },
                            { "type": "GraphicRaycaster" }, { "type": "CanvasGroup" },
                            { "type": "UIManager", "fields": {
                                "panels": [ { "ref": "ui/holder/base", "component": "UIBasePanel" },
                                            { "ref": "ui/holder/other", "component": "OtherPanel" } ],
                                "popups": [ )" +
                 popupRefs + R"( ],
                                "panelHolder": { "ref": "ui/holder", "component": "VerticalLayoutGroup" },
                                "blackFade": { "ref": "ui/fade", "component": "Image" } } } ],
            "children": [
              { "id": "holder", "name": "PanelHolder",
                "components": [ { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
                                { "type": "VerticalLayoutGroup" } ],
                "children": [
                  { "id": "base", "name": "BasePanel", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
                      { "type": "UIBasePanel", "fields": { "disableMainCameraWhileOpen": false } } ] },
                  { "id": "other", "name": "OtherPanel", "active": false, "components": [ { "type": "RectTransform" },
                      { "type": "CanvasGroup" }, { "type": "OtherPanel" } ] } ] },
              { "id": "popups", "name": "Popups", "components": [ { "type": "RectTransform" } ],
                "children": [ )" +
                 popups + R"( ] },
              { "id": "fade", "name": "BlackFade", "active": false,
                "components": [ { "type": "RectTransform" }, { "type": "Image", "fields": { "raycastTarget": false } } ] } ] } ] })";
        w.Load(scene);
        // The services are published after Load, which creates them, and before Step, so the first
        // frame can already reach them. Without the scene manager, scenes stays null and
        // The::CoreSceneManager is not assigned.
        manager = w.world.FindObjectOfType<UIManager>();
        The::UIManager = manager;
        if (withManager) {
            scenes = w.world.FindObjectOfType<UITestSceneManager>();
            The::CoreSceneManager = scenes;
        }
        The::CameraManager = w.world.FindObjectOfType<CameraManager>();
        w.Step();
    }

    template <class T> T* PopupOf() { return manager->GetPopup<T>(); }
    UIBasePanel* Base() { return manager->GetPanel<UIBasePanel>(); }
    OtherPanel* Other() { return manager->GetPanel<OtherPanel>(); }
    // Reads the popup's own active flag, not that of its parents. The popup must not be null.
    bool Shown(const UIPopup* popup) const { return popup->gameObject().activeSelf(); }
    static float TimeScale() { return Engine::Time::timeScale(); }
    // Steps whole frames covering the seconds.
    void Seconds(float seconds) { w.Step(static_cast<int>(seconds / w.frameDelta + 0.5f)); }
    // Matches the exact level and any part of the message. Old entries count too, so clear
    // w.log->entries before checking that something was not logged.
    bool Logged(Engine::LogLevel level, const std::string& text) const {
        for (const auto& e : w.log->entries)
            if (e.level == level && e.message.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared first so that it is destroyed last, after the trace and the raw pointers into the
    // world.
    TestSupport::HeadlessWorld w;
    UIManager* manager = nullptr;
    UITestSceneManager* scenes = nullptr;
    std::vector<std::string> trace;
};

} // namespace UITests
