/*
 * Keeps the engine's clocks in one static state that the accessors read and the frame loop
 * advances. BeginFrame moves scaled and unscaled time on by one frame. BeginFixedStep moves fixed
 * time on and switches deltaTime, unscaledDeltaTime and time to the fixed values until
 * EndFixedStep. Real time is not measured here; it is whatever SetRealtimeSinceStartup stored
 * last.
 */
#include "engine/time/Time.h"

#include <chrono>

namespace Engine {

namespace {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float time = 0.0f;
    float unscaledTime = 0.0f;
    double realtime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0.0f;
    bool inFixed = false;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool clockInjected = false;
    double deviceClockAtStart = 0.0;
};
TimeState& S() {
    static TimeState state;
    return state;
}
}  // namespace

float Time::deltaTime() { return S().inFixed ? S().fixedDeltaTime : S().deltaTime; }
float Time::unscaledDeltaTime() { return S().inFixed ? S().fixedDeltaTime : S().unscaledDeltaTime; }
float Time::time() { return S().inFixed ? S().fixedTime : S().time; }
float Time::unscaledTime() { return S().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(S().realtime); }
double Time::realtimeSinceStartupAsDouble() { return S().realtime; }
float Time::timeScale() { return S().timeScale; }
// A negative scale is stored as 0, which stops scaled time instead of running it backwards.
void Time::SetTimeScale(float scale) { S().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::fixedDeltaTime() { return S().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) {
    // A step of zero or less is ignored and the previous one stays.
    if (step > 0.0f) S().fixedDeltaTime = step;
}
float Time::fixedTime() { return S().fixedTime; }
bool Time::inFixedTimeStep() { return S().inFixed; }
int64_t Time::frameCount() { return S().frameCount; }
int Time::targetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int rate) { S().targetFrameRate = rate; }

double Time::deviceClockUnix() {
    if (S().clockInjected) return S().deviceClockAtStart + S().realtime;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void Time::SetDeviceClockUnix(double unixSeconds) {
    // The clock then runs on with real time, like a device clock that was set.
    S().clockInjected = true;
    // Setting 1000 while realtime is 40 stores 960, so at realtime 45 the clock reads 1005.
    S().deviceClockAtStart = unixSeconds - S().realtime;
}

void Time::SetRealtimeSinceStartup(double seconds) { S().realtime = seconds; }

void Time::BeginFrame(float unscaledDelta) {
    TimeState& s = S();
    ++s.frameCount;
    s.unscaledDeltaTime = unscaledDelta;
    // At scale 0.5 a frame of 0.02 adds 0.01 to time but 0.02 to unscaledTime; a scale set later
    // counts from the next frame.
    s.deltaTime = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.time += s.deltaTime;
}

void Time::BeginFixedStep() {
    S().inFixed = true;
    S().fixedTime += S().fixedDeltaTime;
}

void Time::EndFixedStep() { S().inFixed = false; }

void Time::ResetForTests() { S() = TimeState{}; }

}  // namespace Engine
