/*
 * Turns finger events into a virtual joystick and announces the results as static events. Awake
 * hooks the InputSystem and OnDestroy unhooks it; in between, a single finger that did not start
 * over the GUI drives OnInputChanged with a vector of at most unit length. A second finger ends
 * the drag. The enabled state is shared by the whole class, and turning it off sends a zero vector
 * so that listeners do not keep the last one.
 */
#include "game/base/controls/Controls.h"

#include "engine/camera/Camera.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Finger.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/scene/ComponentRegistry.h"

#include <cmath>

using Engine::Finger;
using Engine::InputSystem;
using Engine::Vector2;

void Controls::SetEnabled(bool value) {
    // Switching off always ends a drag in progress, even when already off.
    if (!value) {
        SendInput(Vector2::zero());
        OnInputEnded.Invoke();
    }
    // Listeners of OnControlsToggled hear real changes only; repeating the current value ends
    // here.
    if (value == _enabled) return;
    _enabled = value;
    Engine::Log::Debug("Controls", value ? "controls on" : "controls off");
    OnControlsToggled.Invoke(value);
}

void Controls::SendInput(Vector2 input) {
    OnInputChanged.Invoke(input);
}

void Controls::EndInput() {
    OnInputEnded.Invoke();
    SendInput(Vector2::zero());
}

// Empties the shared events for all subscribers and sets the flag directly, so no event is raised
// on the way.
void Controls::ResetForTests() {
    _enabled = true;
    OnInputChanged.Clear();
    OnInputStarted.Clear();
    OnInputEnded.Clear();
    OnPinchIn.Clear();
    OnPinchOut.Clear();
    OnControlsToggled.Clear();
    OnEnvironmentTap.Clear();
    OnScreenTap.Clear();
}

void Controls::RegisterFields(Engine::TypeBinding<Controls>& b) {
    b.Field("deadZoneFactor", &Controls::_deadZoneFactor);
}

void Controls::Awake() {
    InputSystem& input = InputSystem::Current();
    // These lambdas capture this, so the ids are kept for OnDestroy to remove them before the
    // component is gone.
    _downHandler = input.fingerDown.Add([this](const Finger& f) { OnFingerDown(f); });
    _upHandler = input.fingerUp.Add([this](const Finger& f) { OnFingerUp(f); });
    _updateHandler = input.fingerUpdate.Add([this](const Finger& f) { OnFingerUpdate(f); });
    _tapHandler = input.fingerTap.Add([this](const Finger& f) { OnTap(f); });
    Enabled = true;
}

void Controls::Start() {
    if (Engine::Camera* camera = Engine::Camera::main()) {
        _aspectRatio = camera->aspect();
    } else {
        // The casts matter: as integers 1920 / 1080 would be 1. The ratio is read once, so a later
        // resize does not change it.
        _aspectRatio =
            static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    }
}

void Controls::OnDestroy() {
    InputSystem& input = InputSystem::Current();
    input.fingerDown.Remove(_downHandler);
    input.fingerUp.Remove(_upHandler);
    input.fingerUpdate.Remove(_updateHandler);
    input.fingerTap.Remove(_tapHandler);
}

bool Controls::IsValid(const Finger& finger) {
    return _enabled && finger.isActive && !finger.startedOverGui;
}

bool Controls::SeveralFingersDown() {
    return InputSystem::Current().fingers().size() > 1;
}

void Controls::OnFingerUpdate(const Finger& finger) {
    if (!IsValid(finger) || SeveralFingersDown()) return;
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    const Vector2 p = finger.screenPosition;
    const Vector2 s = finger.startScreenPosition;
    // Scaling x by the aspect ratio makes equal pixel distances count equally on both axes. On a
    // 1920 by 1080 screen, 32 pixels sideways give 1.78 * 0.5 = 0.89, and 32 pixels upwards also
    // give 0.89. Full deflection comes at 36 pixels.
    float x = _aspectRatio * ((p.x / w - s.x / w) * 2.0f) * 15.0f;
    float y = (p.y / h - s.y / h) * 2.0f * 15.0f;
    const float sqr = x * x + y * y;
    // Longer drags keep their direction but are cut to length 1: (3, 4) becomes (0.6, 0.8).
    if (sqr > 1.0f) {
        const float length = std::sqrt(sqr);
        x /= length;
        y /= length;
    }
    // The dead zone sends zero rather than nothing, so moving the finger back to its start counts
    // as letting go.
    const Vector2 input = std::sqrt(x * x + y * y) < _deadZoneFactor ? Vector2::zero() : Vector2(x, y);
    Engine::Log::Trace("Controls",
                       "joystick " + Engine::FloatToString(input.x) + " " + Engine::FloatToString(input.y));
    OnInputChanged.Invoke(input);
}

void Controls::OnFingerDown(const Finger& finger) {
    // Both tap events go out before the validity check, so they are raised even while the controls
    // are off.
    if (!finger.startedOverGui) OnEnvironmentTap.Invoke();
    OnScreenTap.Invoke(finger.screenPosition);
    if (!IsValid(finger)) return;
    // A second finger turns the gesture into something other than a drag, so the joystick is
    // brought to zero and a new pinch may be reported.
    if (SeveralFingersDown()) {
        _waitForInputEnd = false;
        EndInput();
    } else {
        Engine::Log::Debug("Controls", "joystick input started");
        OnInputStarted.Invoke(finger.startScreenPosition);
    }
}

void Controls::OnFingerUp(const Finger& finger) {
    if (!IsValid(finger)) return;
    Engine::Log::Debug("Controls", "joystick input ended");
    EndInput();
}

void Controls::OnTap(const Finger& finger) {
    if (IsValid(finger) && !SeveralFingersDown()) OnScreenTap.Invoke(finger.screenPosition);
}

// Compares the fingers' distance now with that at their start, so the thresholds apply to a ratio,
// not to pixels. After one event _waitForInputEnd blocks further ones until OnFingerDown sees
// another finger join.
void Controls::OnPinch(const std::vector<const Finger*>& fingers) {
    if (fingers.size() < 2 || _waitForInputEnd) return;
    const float now = Vector2::Distance(fingers[0]->screenPosition, fingers[1]->screenPosition);
    const float start = Vector2::Distance(fingers[0]->startScreenPosition, fingers[1]->startScreenPosition);
    // Fingers on one point give no ratio.
    if (start > 0.0f && now / start < PINCH_IN_THRESHOLD) {
        OnPinchIn.Invoke();
        _waitForInputEnd = true;
    } else if (now > 0.0f && start / now < PINCH_OUT_THRESHOLD) {
        OnPinchOut.Invoke();
        _waitForInputEnd = true;
    }
}
