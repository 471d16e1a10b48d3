/*
 * Keeps a scene's developer menu only when keepForDebugMenu is set; otherwise Awake destroys the
 * whole object. Awake makes the panel, Start runs Init, which prepares the panel and lets the
 * derived class add its rows, and Update polls the hotkeys.
 */
#include "game/devtools/Debugger.h"

#include "engine/scene/World.h"
#include "game/devtools/DebugUI.h"
#include "game/foundation/core/Extensions.h"

bool Debugger::noAds = false;
bool Debugger::keepForDebugMenu = false;

void Debugger::ResetForTests() {
    noAds = false;
    keepForDebugMenu = false;
}

void Debugger::Awake() {
    if (!keepForDebugMenu) {
        world().Destroy(&gameObject());
        return;
    }
    if (!debugUi && debugUiPrefab) {
        Engine::GameObject* panel = world().Instantiate(*debugUiPrefab, &transform());
        debugUi = panel->GetComponentInChildren<DebugUI>(true);
    }
}

void Debugger::Start() {
    if (keepForDebugMenu) Init();
}

void Debugger::Init() {
    if (_initialized) return;
    // Set before the rows are built, so calling Init again cannot add them twice.
    _initialized = true;
    if (debugUi) debugUi->Init();
    CreateDebugUI();
}

bool Debugger::AcceptKeyPresses() const { return keepForDebugMenu; }

bool Debugger::HandleKeyPresses() {
    if (!AcceptKeyPresses()) return false;
    if (KeyDown(Engine::KeyCode::Tab) && debugUi) debugUi->Toggle();
    return true;
}

void Debugger::Update() {
    if (AcceptKeyPresses()) HandleKeyPresses();
}

bool Debugger::KeyDown(Engine::KeyCode key) { return Extensions::Down(key, false); }

bool Debugger::ShiftKeyDown(Engine::KeyCode key) {
    return Extensions::Down(key, true) && Extensions::Hold(Engine::KeyCode::LeftShift);
}
