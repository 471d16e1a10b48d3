/*
 * Declares the level countdown, which holds a limit on the level clock rather than a value that is
 * counted down, along with the flags that make each visual change happen once.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/time/Tween.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A level countdown on the level clock, turning red and pulsing near its end, with two timed ribbons.
class UILevelTimer : public Engine::Component {
public:
    static constexpr float PulseScale = 1.25f;
    static constexpr float PulseLegSeconds = 0.25f;
    static constexpr float CountUpSeconds = 1.0f;

    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::GameObject> warning;
    Engine::Ref<Engine::GameObject> objective;
    // Counted from the level's start: 2400 seconds is 40 minutes passed.
    float warningAfterSeconds = 2400.0f;
    float objectiveAfterSeconds = 5.0f;

    static void RegisterFields(Engine::TypeBinding<UILevelTimer>& b);
    // "m:ss"; a time below zero reads as zero.
    static std::string Format(float seconds);

    void Init(float seconds, int redTextThreshold, int pulseThreshold, std::function<void()> callback);
    void ExtendTimer(int extra);
    void ResetTimer();
    void OnPause();
    // Reads 0 both before the first update after Init and once the time has run out, so callers
    // cannot tell the two apart by this value.
    float Remaining() const { return _timeRemaining; }

    void Update() override;
    void OnDestroy() override;

private:
    void RefreshText();

    // The limit on the level clock; _timeRemaining is derived from it on each update.
    float _timer = 0.0f;
    float _timeRemaining = 0.0f;
    float _redTextThreshold = 0.0f;
    float _pulseThreshold = 0.0f;
    bool _redTextThresholdReached = false;
    bool _pulseTextThresholdReached = false;
    // Unlike the two flags above, ResetTimer leaves this and _objectiveShown alone, so an
    // extension does not replay the ribbons.
    bool _enemyWarningShown = false;
    bool _objectiveShown = false;
    bool _updating = true;
    bool _initialized = false;
    std::function<void()> _callback = [] {};
    Engine::Tween _textAnimator;
};
