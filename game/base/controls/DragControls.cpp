/*
 * Turns finger events from the InputSystem into the static events of the class. Awake hooks three
 * handlers; each drops the fingers IsValid refuses, and the rest become a start, a vertical step
 * or an end. The enabled flag and the events are shared by all instances, while the handler ids
 * belong to one.
 */
#include "game/base/controls/DragControls.h"

#include "engine/input/Finger.h"
#include "engine/input/InputSystem.h"

using Engine::Finger;
using Engine::InputSystem;
using Engine::Vector2;

void DragControls::SetEnabled(bool value) {
    // The end goes out even when the controls are already off, and before the flag changes, so a
    // listener can still read Enabled as true here.
    if (!value) {
        SendInput(Vector2::zero());
        OnInputEnded.Invoke();
    }
    if (value == _enabled) return;
    _enabled = value;
    OnControlsToggled.Invoke(value);
}

void DragControls::SendInput(Vector2 input) {
    OnInputChanged.Invoke(input.y);
}

void DragControls::EndInput() {
    OnInputEnded.Invoke();
    SendInput(Vector2::zero());
}

void DragControls::ResetForTests() {
    _enabled = true;
    OnInputChanged.Clear();
    OnInputStarted.Clear();
    OnInputEnded.Clear();
    OnControlsToggled.Clear();
}

void DragControls::Awake() {
    InputSystem& input = InputSystem::Current();
    _downHandler = input.fingerDown.Add([this](const Finger& f) { OnFingerDown(f); });
    _upHandler = input.fingerUp.Add([this](const Finger& f) { OnFingerUp(f); });
    _updateHandler = input.fingerUpdate.Add([this](const Finger& f) { OnFingerUpdate(f); });
    // The flag is static and may still be false from an earlier instance; listeners hear of it
    // only if it was.
    Enabled = true;
}

// Left registered, the handlers would call into a destroyed component.
void DragControls::OnDestroy() {
    InputSystem& input = InputSystem::Current();
    input.fingerDown.Remove(_downHandler);
    input.fingerUp.Remove(_upHandler);
    input.fingerUpdate.Remove(_updateHandler);
}

bool DragControls::IsValid(const Finger& finger) {
    return _enabled && finger.isActive && !finger.startedOverGui;
}

void DragControls::OnFingerUpdate(const Finger& finger) {
    // A finger that went from y 300 to y 320 since its last position reports 20.
    if (IsValid(finger)) OnInputChanged.Invoke(finger.screenPosition.y - finger.lastScreenPosition.y);
}

void DragControls::OnFingerDown(const Finger& finger) {
    if (!IsValid(finger)) return;
    // A second finger ends the drag instead of starting another.
    if (InputSystem::Current().fingers().size() > 1) {
        EndInput();
    } else {
        OnInputStarted.Invoke(finger.startScreenPosition);
    }
}

void DragControls::OnFingerUp(const Finger& finger) {
    if (IsValid(finger)) EndInput();
}
