#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"

class DebugUI;

// The developer menu's base: hotkeys and a panel of rows for one scene. A normal build removes it
// as soon as it is created, so every switch it could flip keeps its initial value.
class Debugger : public Engine::Component {
public:
    // Written by the combat menu's "No Ads" toggle; nothing else reads it.
    static bool noAds;
    // Set at start-up by `--debug-menu`: the debugger stays, handles its hotkeys and builds its panel.
    static bool keepForDebugMenu;

    bool keyPressesEnabled = true;
    // The hidden panel, made from debugUiPrefab under this object when the debugger stays.
    Engine::Ref<DebugUI> debugUi;
    Engine::TemplateRef debugUiPrefab;

    // Each scene's debugger calls this one with its binding.
    template <class T> static void RegisterFields(Engine::TypeBinding<T>& b) {
        b.Field("keyPressesEnabled", &Debugger::keyPressesEnabled);
        b.Field("debugUiPrefab", &Debugger::debugUiPrefab);
    }
    static void ResetForTests();

    // Builds the panel once.
    virtual void Init();
    virtual bool AcceptKeyPresses() const;
    // True when hotkeys were handled this frame. Tab shows or hides the panel.
    virtual bool HandleKeyPresses();
    bool initialized() const { return _initialized; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void CreateDebugUI() = 0;

    // Went down this frame while the left shift key is not held.
    static bool KeyDown(Engine::KeyCode key);
    // Went down this frame while the left shift key is held.
    static bool ShiftKeyDown(Engine::KeyCode key);

private:
    bool _initialized = false;
};
