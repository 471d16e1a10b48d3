#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {
class Finger;
template <class T> class TypeBinding;
} // namespace Engine

// The floating touch joystick and taps. Wherever a finger goes down outside the interface becomes the
// joystick's centre; the drag from there is the input vector. Everyone listens to the static events.
class Controls : public Engine::Component {
public:
    // Reads like a bool; writing false always ends the input, and a change raises OnControlsToggled.
    class EnabledProperty {
    public:
        operator bool() const { return Controls::_enabled; }
        EnabledProperty& operator=(bool value) {
            Controls::SetEnabled(value);
            return *this;
        }
        EnabledProperty& operator=(const EnabledProperty& other) { return *this = static_cast<bool>(other); }
    };

    static inline EnabledProperty Enabled;
    static void SetEnabled(bool value);

    static constexpr float InputRadius = 75.0f;
    static constexpr float PINCH_IN_THRESHOLD = 0.7f;
    static constexpr float PINCH_OUT_THRESHOLD = 0.8f;

    // The joystick vector, each finger update; zero when the input ends.
    static inline Engine::Event<Engine::Vector2> OnInputChanged;
    // A valid single finger went down; its starting screen position.
    static inline Engine::Event<Engine::Vector2> OnInputStarted;
    static inline Engine::Event<> OnInputEnded;
    static inline Engine::Event<> OnPinchIn;
    static inline Engine::Event<> OnPinchOut;
    // The new value of Enabled.
    static inline Engine::Event<bool> OnControlsToggled;
    // A finger went down outside the interface, enabled or not.
    static inline Engine::Event<> OnEnvironmentTap;
    // A finger went down, or a tap was recognised; the screen position.
    static inline Engine::Event<Engine::Vector2> OnScreenTap;

    static void SendInput(Engine::Vector2 input);
    static void EndInput();
    static void ResetForTests();

    void ResetGesture() { _waitForInputEnd = false; }
    void OnPinch(const std::vector<const Engine::Finger*>& fingers);

    void OnFingerDown(const Engine::Finger& finger);
    void OnFingerUp(const Engine::Finger& finger);
    void OnFingerUpdate(const Engine::Finger& finger);
    void OnTap(const Engine::Finger& finger);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void RegisterFields(Engine::TypeBinding<Controls>& b);

private:
    static bool IsValid(const Engine::Finger& finger);
    static bool SeveralFingersDown();

    static inline bool _enabled = true;

    float _deadZoneFactor = 0.2f;
    float _aspectRatio = 1.0f;
    bool _waitForInputEnd = false;
    int _downHandler = 0;
    int _upHandler = 0;
    int _updateHandler = 0;
    int _tapHandler = 0;
};
