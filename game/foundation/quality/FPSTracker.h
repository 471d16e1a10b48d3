/*
 * Holds the state of a frame-rate measurement: a frame count and timer for the current window, a
 * ring of finished windows and the length of the whole run. Only the label is bound as a field.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <string>

// Measures the frame rate once started and suggests a quality level from the average.
class FPSTracker : public Engine::Component {
public:
    // Seconds; a window closes on the first frame that takes its timer past this.
    static constexpr float UPDATE_INTERVAL = 1.0f;

    Engine::Ref<Engine::Text> fpsDisplay;
    int32_t countFrames = 0;
    float updateTimer = 0.0f;
    // Runs on across windows until Reset, unlike updateTimer, and is compared with the time limit.
    float totalTime = 0.0f;
    int32_t fpsArrayIndex = 0;
    // A slot at 0 has no sample yet.
    std::array<float, 6> fpsArray{};
    bool started = false;

    static void RegisterFields(Engine::TypeBinding<FPSTracker>& b) {
        b.Field("fpsDisplay", &FPSTracker::fpsDisplay);
    }

    void Setup(Engine::Ref<Engine::Text> label);
    void StartCalculating();
    void CalculateResults();
    void Reset();
    // Counts only samples above 0.
    float GetAverage() const;
    bool IsLow() const;
    static Engine::Color GetColorForFps(float fps);

    void OnControlsToggled(bool enabled);
    void OnCauldronLvlUp(int level);

protected:
    void Update() override;

private:
    static std::string ColoredFps(float fps);
};
