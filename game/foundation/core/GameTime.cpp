/*
 * Keeps two independent clocks. Now adds the engine's running time to an offset that Init takes
 * from the device timestamp, so the device clock is not read again on later calls. The level clock
 * is a plain sum that ProgressTime feeds until ResetTimeProgress zeroes and stops it.
 */
#include "game/foundation/core/GameTime.h"

#include "engine/time/Time.h"
#include "game/foundation/core/Utils.h"

#include <cmath>

int64_t GameTime::offset = 0;
bool GameTime::initialized = false;
float GameTime::lastSince = 0.0f;
int64_t GameTime::lastTime = 0;
float GameTime::timePassed = 0.0f;
bool GameTime::canProgressTime = true;

void GameTime::Init() {
    if (initialized) return;
    // With a timestamp of 1000 and 3.4 seconds running, offset is 997; at 5.4 seconds Now gives
    // 997 + 5 = 1002.
    offset =
        Utils::GetTimestamp() - static_cast<int64_t>(std::nearbyint(Engine::Time::realtimeSinceStartup()));
    initialized = true;
}

int64_t GameTime::Now() {
    if (offset == 0) Init();
    float r = Engine::Time::realtimeSinceStartup();
    // Before any real time has passed lastTime would still be 0 (the year 1970).
    if (lastSince < r || lastTime == 0) {
        lastSince = r;
        lastTime = offset + static_cast<int64_t>(std::nearbyint(r));
    }
    return lastTime;
}

bool GameTime::ProgressTime(float deltaTime) {
    if (!canProgressTime) return false;
    timePassed += deltaTime;
    return true;
}

void GameTime::ResetTimeProgress() {
    timePassed = 0.0f;
    // Resetting also stops the clock, so ProgressTime returns false until canProgressTime is set
    // to true again.
    canProgressTime = false;
}

void GameTime::ResetForTests() {
    offset = 0;
    initialized = false;
    lastSince = 0.0f;
    lastTime = 0;
    timePassed = 0.0f;
    canProgressTime = true;
}
