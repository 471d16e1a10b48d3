/*
 * Runs the level countdown by comparing a time limit with the level clock, GameTime::TimePassed.
 * Init sets the limit, the thresholds and the expiry callback, and Update does nothing before it.
 * Each Update then works out the remaining time, refreshes the text and the timed ribbons, and
 * calls the callback once the limit is reached. ExtendTimer raises the limit, clears the red and
 * pulsing state and lets a tween write the text for a moment, during which RefreshText stands
 * back.
 */
#include "game/ui/hud/UILevelTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/UISettingsPopup.h"
#include "game/ui/core/UIManager.h"

namespace {

// Takes a pointer to a member of Sounds, so callers name the effect without checking the registry;
// a missing registry or unset effect plays nothing.
void PlaySound(Engine::AssetRef<SoundEffect> Sounds::*effect) {
    const Sounds* sounds = The::Sounds.get();
    if (sounds && sounds->*effect) (sounds->*effect)->Play(1.0f);
}

} // namespace

void UILevelTimer::RegisterFields(Engine::TypeBinding<UILevelTimer>& b) {
    b.Field("text", &UILevelTimer::text)
        .Field("levelText", &UILevelTimer::levelText)
        .Field("warning", &UILevelTimer::warning)
        .Field("objective", &UILevelTimer::objective)
        .Field("warningAfterSeconds", &UILevelTimer::warningAfterSeconds)
        .Field("objectiveAfterSeconds", &UILevelTimer::objectiveAfterSeconds);
}

// Both parts are rounded down: 125.7 gives 2 minutes and 5 seconds, so "2:05".
std::string UILevelTimer::Format(float seconds) {
    const float clamped = std::max(0.0f, seconds);
    const int minutes = static_cast<int>(std::floor(clamped / 60.0f));
    const int rest = static_cast<int>(std::floor(std::fmod(clamped, 60.0f)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes, rest);
    return buffer;
}

void UILevelTimer::Init(float seconds, int redTextThreshold, int pulseThreshold, std::function<void()> callback) {
    // An empty callback becomes one that does nothing.
    _callback = callback ? std::move(callback) : [] {};
    _initialized = true;
    _timer = seconds;
    _redTextThreshold = static_cast<float>(redTextThreshold);
    _pulseThreshold = static_cast<float>(pulseThreshold);
    if (levelText) levelText->SetText("LEVEL " + std::to_string(SaveController::General().scenarioIndex));
}

void UILevelTimer::ExtendTimer(int extra) {
    const float old = _timer;
    _timer = old + static_cast<float>(extra);
    // Clears the warning look and both flags, so red and pulse can start again if the extended
    // time is still under, or later falls under, their thresholds.
    ResetTimer();
    _textAnimator.Kill();
    Engine::Ref<Engine::Text> shown = text;
    // Tweens the limit, not the remaining time, and subtracts the clock at each step, so the count
    // stays right while time runs on. With a limit of 120 raised by 60 at 110 seconds passed, the
    // text climbs from "0:10" and, with 111 passed at the end, stops at "1:09".
    _textAnimator = Engine::Tweens::Value(old, _timer, CountUpSeconds, [shown](float v) {
                        if (Engine::Text* t = shown.Get()) t->SetText(Format(v - GameTime::TimePassed()));
                    }).SetTarget(this);
}

void UILevelTimer::ResetTimer() {
    _redTextThresholdReached = false;
    _pulseTextThresholdReached = false;
    if (text) {
        text->SetColor(Engine::Color::white());
        Engine::Tweens::Kill(&text->transform());
        text->transform().SetLocalScale(Engine::Vector3::one());
    }
    Engine::Tweens::Kill(&transform());
    transform().SetLocalScale(Engine::Vector3::one());
}

void UILevelTimer::OnPause() {
    if (UIManager* ui = The::UIManager.Get()) ui->ShowPopup<UISettingsPopup>(true, false, false, false, false);
}

void UILevelTimer::Update() {
    if (!_updating || !_initialized) return;
    // Past the limit the clock reads zero: the last text is "0:00", never a negative time.
    _timeRemaining = std::max(0.0f, _timer - GameTime::TimePassed());
    RefreshText();
    if (_timer <= GameTime::TimePassed()) {
        // Cleared before the call, so the callback runs only once.
        _updating = false;
        if (_callback) _callback();
    }
}

void UILevelTimer::RefreshText() {
    // While the extension tween writes the text, this skips the thresholds and ribbons below as
    // well; they are checked on the first update after it ends.
    if (_textAnimator.IsActive() && !_textAnimator.IsComplete()) return;
    if (text) text->SetText(Format(_timeRemaining));
    // The comparison is strict: with a threshold of 30, exactly 30 seconds stays white and 29.9
    // turns red.
    if (!_redTextThresholdReached && _timeRemaining < _redTextThreshold) {
        _redTextThresholdReached = true;
        if (text) text->SetColor(Engine::Color::red());
    }
    if (!_pulseTextThresholdReached && _timeRemaining < _pulseThreshold) {
        _pulseTextThresholdReached = true;
        if (text) {
            Engine::Transform& t = text->transform();
            // The pulse starts from scale 1, so it swings between 1 and PulseScale; two legs of
            // 0.25 seconds make a beat of half a second, repeated without end until ResetTimer
            // kills it.
            Engine::Tweens::Kill(&t);
            t.SetLocalScale(Engine::Vector3::one());
            Engine::Tweens::Scale(t, PulseScale, PulseLegSeconds)
                .SetEase(Engine::Ease::InOutSine)
                .SetLoops(-1, Engine::LoopType::Yoyo);
        }
    }
    const float passed = GameTime::TimePassed();
    if (!_enemyWarningShown && passed > warningAfterSeconds) {
        _enemyWarningShown = true;
        if (warning) warning->SetActive(true);
        PlaySound(&Sounds::warning);
    }
    // Both ribbons go by time passed, not time remaining, so extending the timer does not move
    // them. This one is also held back until the scenario index is above 1.
    if (!_objectiveShown && SaveController::General().GetScenarioIndex() > 1 && passed > objectiveAfterSeconds) {
        _objectiveShown = true;
        if (objective) objective->SetActive(true);
        PlaySound(&Sounds::objectiveRibbon);
    }
}

void UILevelTimer::OnDestroy() { _textAnimator.Kill(); }
