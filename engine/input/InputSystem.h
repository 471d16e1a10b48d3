#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/Finger.h"
#include "engine/input/GuardedEvent.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"

namespace Engine {

class World;

// Fingers and keys of one world (a World service). Raw input from the playing script and the injector
// is turned into events in the frame's Input hook, in this order:
//   - keys pressed on the previous frame are released; "went down this frame" starts empty;
//   - every finger's lastScreenPosition becomes its screenPosition;
//   - due script events, then injected ones, in order: a finger going down joins fingers() and raises
//     fingerDown; a move sets screenPosition; a finger lifting raises fingerTap (when it is a tap) and
//     then fingerUp, with isActive still true and the finger still listed, and then leaves the list;
//   - fingerUpdate once for every finger still down.
// A tap is a finger that lifts at most TapMaxSeconds of real time after going down and never strayed
// more than TapMaxDistance pixels from where it went down. Times are the real time of the frame that
// dispatches the event. A Finger reference is valid during its callback; the pointers of fingers()
// until that finger lifts.
class InputSystem {
public:
    static constexpr double TapMaxSeconds = 0.25;
    static constexpr float TapMaxDistance = 25.0f;
    static constexpr int MaxFingers = 10;

    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current world's input (made on first use).
    static InputSystem& Current();

    GuardedEvent<const Finger&> fingerDown{"finger down handler"};
    GuardedEvent<const Finger&> fingerUp{"finger up handler"};
    GuardedEvent<const Finger&> fingerUpdate{"finger update handler"};
    GuardedEvent<const Finger&> fingerTap{"finger tap handler"};

    // Fingers down, in the order they went down.
    std::vector<const Finger*> fingers() const;
    const Finger* FindFinger(int index) const;

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    // Text typed since the last frame (UTF-8), for the focused input field.
    const std::string& inputString() const { return _inputString; }

    // Decides whether a finger going down at a screen point starts over the interface (the UI module
    // installs one); without a test no finger is.
    void SetOverGuiTest(std::function<bool(Vector2 screenPosition)> test);

    // Replaces the playing script; its events play as real time reaches them.
    void Play(InputScript script);
    // True while script events are still to come.
    bool isPlaying() const { return _scriptNext < _script.events().size(); }

    // Queues raw input for the next Input hook. A finger that is down cannot go down again, one that is
    // not down cannot move or lift, and fingers are 0 to MaxFingers - 1: such events are logged and
    // dropped.
    void Inject(const InputEvent& event);
    void InjectFingerDown(int finger, Vector2 position);
    void InjectFingerMove(int finger, Vector2 position);
    void InjectFingerUp(int finger);
    void InjectKeyPress(KeyCode key);
    void InjectKeyDown(KeyCode key);
    void InjectKeyUp(KeyCode key);
    // Typed text, as the window's keyboard gives it; it reads as inputString() on the next frame.
    void InjectText(const std::string& utf8);

private:
    void Dispatch();
    void Apply(const InputEvent& event, double now);
    Finger* FindMutable(int index) const;
    void Lift(Finger& finger, double now);

    World& _world;
    int _hook = 0;
    InputScript _script;
    size_t _scriptNext = 0;
    std::vector<InputEvent> _queue;
    std::vector<std::unique_ptr<Finger>> _fingers;
    std::set<KeyCode> _held;
    std::set<KeyCode> _downThisFrame;
    std::set<KeyCode> _releaseNextFrame;
    std::function<bool(Vector2)> _overGuiTest;
    std::string _pendingText;
    std::string _inputString;
};

} // namespace Engine
