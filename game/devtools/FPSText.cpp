/*
 * Counts frames until a real-time deadline, then turns the count into a rate and shows it through
 * a table of ready-made labels. Start has to run first: it corrects the period and the cap, sets
 * the deadline and builds the table that Update indexes.
 */
#include "game/devtools/FPSText.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

void FPSText::RegisterFields(Engine::TypeBinding<FPSText>& b) {
    b.Field("fpsMeasurePeriod", &FPSText::fpsMeasurePeriod);
    b.Field("maxFPS", &FPSText::maxFPS);
    b.Field("displayAverage", &FPSText::displayAverage);
}

void FPSText::Start() {
    // A period of zero or less would divide by zero at the first measurement.
    if (!(fpsMeasurePeriod > 0.0f)) {
        Engine::Log::Warning("FPSText", "fpsMeasurePeriod must be above 0; measuring over 1 s instead");
        fpsMeasurePeriod = 1.0f;
    }
    maxFPS = std::max(maxFPS, 0);
    _nextFlushTime = Engine::Time::realtimeSinceStartupAsDouble() + static_cast<double>(fpsMeasurePeriod);
    _textComponent = gameObject().GetComponent<Engine::Text>();
    _fpsStrings.clear();
    _fpsStrings.reserve(static_cast<size_t>(maxFPS) + 1);
    // With maxFPS 60 the table holds "0 FPS" to "59 FPS" and then "60+ FPS", so the index 60 is
    // valid.
    for (int i = 0; i < maxFPS; ++i) _fpsStrings.push_back(std::to_string(i) + " FPS");
    _fpsStrings.push_back(std::to_string(maxFPS) + "+ FPS");
    _started = true;
}

void FPSText::Update() {
    if (!_started) return;
    ++_accumulatedFPS;
    if (Engine::Time::realtimeSinceStartupAsDouble() < _nextFlushTime) return;

    // 30 frames over a period of 0.5 s give 60.
    _currentFPS = static_cast<int>(static_cast<float>(_accumulatedFPS) / fpsMeasurePeriod);
    _accumulatedFPS = 0;
    // Advanced from the old deadline, not from now, so a late frame does not shift the schedule.
    _nextFlushTime += static_cast<double>(fpsMeasurePeriod);
    _calculated[static_cast<size_t>(_index)] = _currentFPS;
    int shown = _currentFPS;
    if (displayAverage) {
        // Slots not yet filled count as 0: a first reading of 60 averages to 12.
        int sum = 0;
        for (int v : _calculated) sum += v;
        shown = sum / kRingSize;
    }
    shown = std::clamp(shown, 0, maxFPS);
    if (_textComponent) _textComponent->SetText(_fpsStrings[static_cast<size_t>(shown)]);
    _index = (_index + 1) % kRingSize;
}
