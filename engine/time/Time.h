#pragma once

#include <cstdint>

namespace Engine {

// Frame timing. Inside fixed steps (FixedUpdate, physics, trigger calls) deltaTime() is the fixed step.
class Time {
public:
    // Scaled seconds of this frame (the fixed step inside fixed steps).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since start; inside fixed steps, the time of the step.
    static float time();
    static float unscaledTime();
    // Real seconds since start-up.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    // Game code changes the scale only through its scene manager.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float fixedTime();
    static bool inFixedTimeStep();
    static int64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int rate);
    // The device's wall clock in Unix seconds (injectable for tests and --clock).
    static double deviceClockUnix();
    static void SetDeviceClockUnix(double unixSeconds);
    // Real time, injected by the frame loop (headless runs advance it by the frame delta).
    static void SetRealtimeSinceStartup(double seconds);

    // Frame loop entry points.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();

    static void ResetForTests();
};

}  // namespace Engine
