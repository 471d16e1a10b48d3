/*
 * Offers a vertical drag as static events, so listeners subscribe to the class and need no
 * instance. The nested property routes every write of the on/off flag through SetEnabled, which
 * keeps the flag and its events in step.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {
class Finger;
}

// Reports only the vertical drag of a finger, in pixels per update.
class DragControls : public Engine::Component {
public:
    // Reads like a bool; writing false always ends the input, and a change raises OnControlsToggled.
    class EnabledProperty {
    public:
        operator bool() const { return DragControls::_enabled; }
        EnabledProperty& operator=(bool value) {
            DragControls::SetEnabled(value);
            return *this;
        }
        // Without this overload, assigning one property to another would use the implicit copy,
        // which has no members to copy and would leave the flag untouched.
        EnabledProperty& operator=(const EnabledProperty& other) { return *this = static_cast<bool>(other); }
    };

    static inline EnabledProperty Enabled;
    static void SetEnabled(bool value);

    static inline Engine::Event<float> OnInputChanged;
    static inline Engine::Event<Engine::Vector2> OnInputStarted;
    static inline Engine::Event<> OnInputEnded;
    static inline Engine::Event<bool> OnControlsToggled;

    // Only y reaches the listeners; x is dropped.
    static void SendInput(Engine::Vector2 input);
    static void EndInput();
    static void ResetForTests();

    void OnFingerDown(const Engine::Finger& finger);
    void OnFingerUp(const Engine::Finger& finger);
    void OnFingerUpdate(const Engine::Finger& finger);

    void Awake() override;
    void OnDestroy() override;

private:
    static bool IsValid(const Engine::Finger& finger);

    static inline bool _enabled = true;

    // Ids returned by Add in Awake, kept because OnDestroy needs them to remove the same handlers.
    int _downHandler = 0;
    int _upHandler = 0;
    int _updateHandler = 0;
};
