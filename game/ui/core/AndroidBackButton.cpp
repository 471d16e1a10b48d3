/*
 * Keeps a shared stack of buttons, the last pushed on top, and invokes the top one's onClick when
 * Escape goes down. Enabling pushes the button found in Awake, and disabling takes it out again.
 */
#include "game/ui/core/AndroidBackButton.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/scene/ComponentRegistry.h"

void AndroidBackButton::RegisterFields(Engine::TypeBinding<AndroidBackButton>& b) {
    b.Field("dontPopOnPush", &AndroidBackButton::dontPopOnPush);
}

void AndroidBackButton::Awake() {
    cache = GetComponent<Engine::Button>();
}

void AndroidBackButton::OnEnable() {
    if (cache) PushButton(cache.Get());
}

void AndroidBackButton::OnDisable() {
    RemoveButton(cache.Get());
}

void AndroidBackButton::Update() {
    if (!Engine::InputSystem::Current().GetKeyDown(Engine::KeyCode::Escape)) return;
    Engine::Button* button = nullptr;
    // Here the button stays stacked for the next press; otherwise it is off the stack until pushed
    // again.
    if (dontPopOnPush) {
        if (backButtons.empty()) return;
        button = backButtons.back().Get();
    } else {
        button = PopButton();
    }
    // A stacked Ref can yield null once its button is destroyed, and then nothing is clicked.
    if (button) button->onClick.Invoke();
}

void AndroidBackButton::PushButton(Engine::Button* button) {
    if (button) backButtons.emplace_back(button);
}

void AndroidBackButton::RemoveButton(Engine::Button* button) {
    if (!button) return;
    // A button pushed twice loses one entry per call, and one already popped is simply not found.
    auto it = std::find_if(backButtons.begin(), backButtons.end(),
                           [button](const Engine::Ref<Engine::Button>& b) { return b.Get() == button; });
    if (it != backButtons.end()) backButtons.erase(it);
}

Engine::Button* AndroidBackButton::PopButton() {
    if (backButtons.empty()) return nullptr;
    Engine::Button* top = backButtons.back().Get();
    backButtons.pop_back();
    return top;
}
