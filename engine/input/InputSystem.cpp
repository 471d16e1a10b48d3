/*
 * Turns scripted and injected input into finger and key state, then tells listeners about it.
 * Injected events and text are only stored until Dispatch runs from the world's input hook.
 * Dispatch first expires the previous frame's state, then applies due script events, then injected
 * ones, and last sends an update for each finger still down. Apply makes the state changes and
 * Lift ends a finger, so handlers run inside Dispatch.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

InputSystem::InputSystem(World& world) : _world(world) {
    // The hook captures this, so the destructor has to remove it before the object goes away.
    _hook = _world.AddHook(FrameSlot::Input, [this] { Dispatch(); });
}

InputSystem::~InputSystem() {
    _world.RemoveHook(_hook);
}

InputSystem& InputSystem::Current() {
    return World::Current().GetOrAddService<InputSystem>();
}

// Returns a new list, so a loop over it survives changes to _fingers, but each pointer is valid
// only until that finger is lifted.
std::vector<const Finger*> InputSystem::fingers() const {
    std::vector<const Finger*> out;
    out.reserve(_fingers.size());
    for (auto& f : _fingers) out.push_back(f.get());
    return out;
}

const Finger* InputSystem::FindFinger(int index) const {
    return FindMutable(index);
}

Finger* InputSystem::FindMutable(int index) const {
    for (auto& f : _fingers)
        if (f->index == index) return f.get();
    return nullptr;
}

bool InputSystem::GetKey(KeyCode key) const {
    return _held.count(key) != 0;
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    // Holds for the frame in which the key went down, while GetKey lasts as long as the key is
    // held.
    return _downThisFrame.count(key) != 0;
}

void InputSystem::SetOverGuiTest(std::function<bool(Vector2)> test) {
    _overGuiTest = std::move(test);
}

void InputSystem::Play(InputScript script) {
    _script = std::move(script);
    // Restarts at the first event. Times are measured from start-up, so a script set late plays
    // all its overdue events in the next dispatch.
    _scriptNext = 0;
}

void InputSystem::Inject(const InputEvent& event) {
    _queue.push_back(event);
}

void InputSystem::InjectFingerDown(int finger, Vector2 position) {
    Inject({InputEvent::Kind::FingerDown, 0.0, finger, position, KeyCode::None});
}
void InputSystem::InjectFingerMove(int finger, Vector2 position) {
    Inject({InputEvent::Kind::FingerMove, 0.0, finger, position, KeyCode::None});
}
void InputSystem::InjectFingerUp(int finger) {
    Inject({InputEvent::Kind::FingerUp, 0.0, finger, {}, KeyCode::None});
}
void InputSystem::InjectKeyPress(KeyCode key) {
    Inject({InputEvent::Kind::KeyPress, 0.0, 0, {}, key});
}
void InputSystem::InjectKeyDown(KeyCode key) {
    Inject({InputEvent::Kind::KeyDown, 0.0, 0, {}, key});
}
void InputSystem::InjectKeyUp(KeyCode key) {
    Inject({InputEvent::Kind::KeyUp, 0.0, 0, {}, key});
}

// Calls within a frame append; the text becomes the input string at the next dispatch and is
// replaced at the one after.
void InputSystem::InjectText(const std::string& utf8) { _pendingText += utf8; }

void InputSystem::Dispatch() {
    const double now = Time::realtimeSinceStartupAsDouble();
    _inputString.clear();
    _inputString.swap(_pendingText);
    _downThisFrame.clear();
    // Ends the previous frame's presses. It has to run before new events are applied, or a press
    // from this frame would be dropped at once.
    for (KeyCode key : _releaseNextFrame) _held.erase(key);
    _releaseNextFrame.clear();
    // Taken before any move is applied, so the difference to screenPosition covers this whole
    // frame.
    for (auto& f : _fingers) f->lastScreenPosition = f->screenPosition;

    const auto& scripted = _script.events();
    while (_scriptNext < scripted.size() && scripted[_scriptNext].time <= now)
        Apply(scripted[_scriptNext++], now);
    // Handlers may inject; what they add waits for the next frame.
    std::vector<InputEvent> queued;
    // Swapping also keeps the loop below off a vector that Inject may grow and reallocate.
    queued.swap(_queue);
    for (const InputEvent& e : queued) Apply(e, now);

    for (const Finger* f : fingers()) fingerUpdate.Invoke(*f);
}

void InputSystem::Apply(const InputEvent& e, double now) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
    case Kind::KeyPress:
        _held.insert(e.key);
        _downThisFrame.insert(e.key);
        _releaseNextFrame.insert(e.key);
        return;
    case Kind::KeyDown:
        // A repeated KeyDown on a held key does not count as a new press. The erase below lets a
        // KeyDown after a KeyPress in the same frame keep the key held.
        if (_held.insert(e.key).second) _downThisFrame.insert(e.key);
        _releaseNextFrame.erase(e.key);
        return;
    case Kind::KeyUp:
        // _downThisFrame is left alone, so a key that goes down and up within one frame is still
        // seen by GetKeyDown.
        _held.erase(e.key);
        _releaseNextFrame.erase(e.key);
        return;
    default:
        break;
    }

    const std::string name = "finger " + std::to_string(e.finger);
    if (e.finger < 0 || e.finger >= MaxFingers) {
        Log::Warning("input", name + " dropped: fingers are 0 to " + std::to_string(MaxFingers - 1));
        return;
    }
    Finger* finger = FindMutable(e.finger);
    if (e.kind == Kind::FingerDown) {
        if (finger) {
            Log::Warning("input", name + " is already down; the second down is dropped");
            return;
        }
        auto f = std::make_unique<Finger>();
        f->index = e.finger;
        // All three start equal, so the first frame shows no movement unless a move follows.
        f->screenPosition = f->lastScreenPosition = f->startScreenPosition = e.position;
        // Settled before the fingerDown handlers run, so they can read it. With no test set it is
        // false.
        f->startedOverGui = _overGuiTest && _overGuiTest(e.position);
        f->isActive = true;
        f->startTime = now;
        _fingers.push_back(std::move(f));
        // The finger is already in the list, so handlers can look it up; the unique_ptr keeps its
        // address fixed as the list grows.
        fingerDown.Invoke(*_fingers.back());
        return;
    }
    if (!finger) {
        Log::Warning("input", name + " is not down; its " + (e.kind == Kind::FingerMove ? "move" : "up") +
                                  " is dropped");
        return;
    }
    if (e.kind == Kind::FingerMove) {
        // A move raises no event itself; several in one frame show up as a single fingerUpdate
        // with the last position. Each is still checked against the tap distance, and straying
        // once rules out a tap even if the finger returns.
        finger->screenPosition = e.position;
        if (Vector2::Distance(e.position, finger->startScreenPosition) > TapMaxDistance)
            finger->_tapCandidate = false;
        return;
    }
    Lift(*finger, now);
}

void InputSystem::Lift(Finger& finger, double now) {
    // Tap comes before up, and both handlers still see the finger as active and listed.
    if (finger._tapCandidate && now - finger.startTime <= TapMaxSeconds) fingerTap.Invoke(finger);
    fingerUp.Invoke(finger);
    finger.isActive = false;
    // Destroys the finger, so the reference and any pointer kept by a handler are dead from here
    // on.
    std::erase_if(_fingers, [&](const std::unique_ptr<Finger>& f) { return f.get() == &finger; });
}

} // namespace Engine
