/*
 * Counts a label down each frame and runs a callback at zero. InitTimer sets the duration and must
 * come first; once a run has ended, ResetTimer is needed to count again, since InitTimer does not
 * resume a stopped timer.
 */
#include "game/ui/world/UITextTimer.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"

void UITextTimer::RegisterFields(Engine::TypeBinding<UITextTimer>& b) {
    b.Field("text", &UITextTimer::text);
}

void UITextTimer::InitTimer(float seconds, float redTextThreshold, float pulseThreshold,
                            std::function<void()> callback) {
    (void)redTextThreshold;
    (void)pulseThreshold;
    // Calling an empty function at zero would throw, so a do-nothing one replaces it.
    _onTimerUp = callback ? std::move(callback) : [] {};
    _initialized = true;
    _timeRemaining = seconds;
    _timer = seconds;
}

void UITextTimer::ResetTimer() {
    _timeRemaining = _timer;
    _updating = true;
    if (!text) return;
    Engine::Tweens::Kill(text.Get());
    Engine::Tweens::Kill(&text->transform());
    text->transform().SetLocalScale(Engine::Vector3::one());
}

void UITextTimer::Update() {
    if (!_updating || !_initialized) return;
    _timeRemaining -= Engine::Time::deltaTime();
    if (_timeRemaining <= 0.0f) {
        if (text) text->SetText("0:00");
        // Stopped before the callback, so a callback that calls ResetTimer restarts the countdown.
        _updating = false;
        _onTimerUp();
        return;
    }
    const int64_t minutes = static_cast<int64_t>(std::floor(_timeRemaining / 60.0f));
    // Both parts round down: 75.5 gives 1 and 15, shown as 1:15.
    const int64_t seconds = static_cast<int64_t>(std::floor(std::fmod(_timeRemaining, 60.0f)));
    if (text) text->SetText(Engine::Format(STRING_FORMAT, {minutes, Engine::FormatNumber(seconds, "00")}));
}
