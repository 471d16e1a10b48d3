/*
 * Samples the frame rate and turns its average into a saved quality choice. StartCalculating opens
 * a run, Update adds a sample to a small ring about once per interval, and CalculateResults ends
 * the run and passes 1 or 0 to GameQuality. A choice that is already stored keeps StartCalculating
 * from opening a run and CalculateResults from replacing it.
 */
#include "game/foundation/quality/FPSTracker.h"

#include "engine/core/Format.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/foundation/quality/GameQuality.h"
#include "game/foundation/quality/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FPSTracker::Setup(Engine::Ref<Engine::Text> label) {
    fpsDisplay = label;
    if (fpsDisplay) fpsDisplay->gameObject().SetActive(true);
}

void FPSTracker::StartCalculating() {
    if (GameQuality::HasQualityOverride()) return;
    started = true;
}

void FPSTracker::Update() {
    if (!started) return;
    // Unscaled time keeps the measurement independent of the game's time scale.
    const float dt = Engine::Time::unscaledDeltaTime();
    ++countFrames;
    updateTimer += dt;
    totalTime += dt;
    if (updateTimer > UPDATE_INTERVAL) {
        // Divides by the time that really passed, not by the interval: 61 frames in 1.02 s give
        // about 59.8.
        const float fps = static_cast<float>(countFrames) / updateTimer;
        fpsArray[static_cast<size_t>(fpsArrayIndex)] = fps;
        // Once the ring is full the oldest sample is overwritten, so the average covers the latest
        // six.
        fpsArrayIndex = (fpsArrayIndex + 1) % static_cast<int32_t>(fpsArray.size());
        if (fpsDisplay) {
            fpsDisplay->SetText(Engine::Format("cur: {0} avg: {1} BadFps: {2}",
                                               {ColoredFps(fps), ColoredFps(GetAverage()),
                                                std::string(IsLow() ? "True" : "False")}));
        }
        countFrames = 0;
        updateTimer = 0.0f;
    }
    const int32_t limit = GlobalSettings::QualityTimer();
    // A limit of 0 or less turns the timed end off; the run then lasts until CalculateResults is
    // called from elsewhere, as OnCauldronLvlUp does.
    if (limit > 0 && totalTime >= static_cast<float>(limit)) CalculateResults();
}

void FPSTracker::CalculateResults() {
    // Cleared before the override check, so the run ends even when no suggestion is made.
    started = false;
    if (GameQuality::HasQualityOverride()) return;
    GameQuality::SetSuggestedQuality(GetAverage() >= static_cast<float>(GlobalSettings::QualityMinFps()) ? 1
                                                                                                         : 0);
}

void FPSTracker::Reset() {
    Engine::PlayerPrefs::DeleteKey(GameQuality::QUALITY_KEY);
    countFrames = 0;
    updateTimer = 0.0f;
    totalTime = 0.0f;
    fpsArrayIndex = 0;
    // `started` is left as it is, so a run in progress goes on from empty samples.
    fpsArray = {};
}

float FPSTracker::GetAverage() const {
    float sum = 0.0f;
    int32_t count = 0;
    for (float sample : fpsArray) {
        // Unfilled slots hold 0 and would drag the average down: 60 and 50 average 55, not 110 /
        // 6.
        if (sample <= 0.0f) continue;
        sum += sample;
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

bool FPSTracker::IsLow() const {
    return GetAverage() < static_cast<float>(GlobalSettings::QualityMinFps());
}

Engine::Color FPSTracker::GetColorForFps(float fps) {
    // Blends from red at 0 to yellow at 30, and below from yellow to green at 60; both halves meet
    // at the same yellow, so there is no jump at 30.
    if (fps < 30.0f) {
        const float u = std::clamp(fps / 30.0f, 0.0f, 1.0f);
        return {1.0f, 235.0f / 255.0f * u, 4.0f / 255.0f * u, 1.0f};
    }
    const float t = std::clamp((fps - 30.0f) / 30.0f, 0.0f, 1.0f);
    return {1.0f - t, 235.0f / 255.0f + 20.0f / 255.0f * t, 4.0f / 255.0f * (1.0f - t), 1.0f};
}

std::string FPSTracker::ColoredFps(float fps) {
    const Engine::Color c = GetColorForFps(fps);
    auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Room for eight hex digits and the terminator. The clamp in `byte` keeps each channel within
    // two digits; 30 fps gives FFEB04FF.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return Engine::Format("<color=#{0}> {1:0.0}</color>", {std::string(hex), static_cast<double>(fps)});
}

void FPSTracker::OnControlsToggled(bool enabled) {
    if (enabled && !GameQuality::HasQualityOverride()) StartCalculating();
}

void FPSTracker::OnCauldronLvlUp(int level) {
    (void)level;
    // A level-up judges the samples gathered so far without waiting for the time limit.
    if (!GameQuality::HasQualityOverride()) CalculateResults();
}
