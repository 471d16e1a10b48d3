#pragma once

#include <cstdint>

// The game clock: whole Unix seconds read from the device once per run, and the level clock.
class GameTime {
public:
    // Unix seconds at the engine's real-time zero.
    static int64_t offset;
    static bool initialized;
    // Real time of the last change of lastTime.
    static float lastSince;
    static int64_t lastTime;
    static float timePassed;
    static bool canProgressTime;

    static void Init();
    static int64_t Now();
    static float TimePassed() { return timePassed; }
    // False (and nothing changes) while the level clock is stopped.
    static bool ProgressTime(float deltaTime);
    static void ResetTimeProgress();

    static void ResetForTests();
};
