#include "game/devtools/Debugger.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

bool Debugger::noAds = false;
bool Debugger::keepForDebugMenu = false;

void Debugger::ResetForTests() {
    noAds = false;
    keepForDebugMenu = false;
}

void Debugger::Awake() {
    if (!keepForDebugMenu) world().Destroy(&gameObject());
}

void Debugger::Start() {
    if (keepForDebugMenu) Init();
}

void Debugger::Init() {
    if (_initialized) return;
    _initialized = true;
    CreateDebugUI();
}

bool Debugger::AcceptKeyPresses() const { return keepForDebugMenu; }

bool Debugger::HandleKeyPresses() { return AcceptKeyPresses(); }

void Debugger::Update() {
    if (AcceptKeyPresses()) HandleKeyPresses();
}

bool Debugger::KeyDown(Engine::KeyCode key) {
    auto& input = Engine::InputSystem::Current();
    return input.GetKeyDown(key) && !input.GetKey(Engine::KeyCode::LeftShift);
}

bool Debugger::ShiftKeyDown(Engine::KeyCode key) {
    auto& input = Engine::InputSystem::Current();
    return input.GetKeyDown(key) && input.GetKey(Engine::KeyCode::LeftShift);
}
