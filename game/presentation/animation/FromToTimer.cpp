/*
 * Advances a step timer and hands its eased progress to SendUpdate, which subclasses turn into
 * something visible. Update shows the current time before it adds the frame's delta, and a step
 * that has reached its duration is shown once more before CompleteStep wraps it. Once the set
 * loops have passed, Update does nothing until OnEnable or Restart clears the count.
 */
#include "game/presentation/animation/FromToTimer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <cmath>

void FromToTimer::RegisterFields(Engine::TypeBinding<FromToTimer>& b) {
    b.Field("reverse", &FromToTimer::reverse)
        .Field("timeElapsed", &FromToTimer::timeElapsed)
        .Field("onLoopStarted", &FromToTimer::onLoopStarted)
        .Field("onLoopCompleted", &FromToTimer::onLoopCompleted)
        .Field("onAllLoopsCompleted", &FromToTimer::onAllLoopsCompleted)
        .Field("duration", &FromToTimer::duration)
        .Field("loops", &FromToTimer::loops)
        .Field("restartOnEnable", &FromToTimer::restartOnEnable)
        .Field("useUnscaledTime", &FromToTimer::useUnscaledTime)
        .Method("Restart", &FromToTimer::Restart)
        .Method("FastForward", &FromToTimer::FastForward)
        .Method("CompleteStep", &FromToTimer::CompleteStep);
}

// Divides by the duration, so callers rule out zero first. The ratio can pass 1 on a step's last
// frame: 1.1 seconds of a 1 second step gives the easing 1.1.
float FromToTimer::GetT() const {
    const float e = easing(0.0f, 1.0f, timeElapsed / duration);
    return reverse ? 1.0f - e : e;
}

bool FromToTimer::Idle() const { return duration == 0.0f || loops == 0 || (loops > 0 && loopsPassed >= loops); }

void FromToTimer::OnEnable() {
    if (restartOnEnable) {
        timeElapsed = 0.0f;
        loopStarted = true;
    }
    // The loop count starts over even when `restartOnEnable` is off and the elapsed time carries
    // on.
    loopsPassed = 0;
    // A zero duration would divide by zero: such a timer shows nothing.
    if (duration != 0.0f) SendUpdate(GetT());
}

void FromToTimer::Update() {
    if (Idle()) return;
    SendUpdate(GetT());
    if (loopStarted) {
        loopStarted = false;
        onLoopStarted.Invoke();
    }
    if (timeElapsed < duration) {
        timeElapsed += useUnscaledTime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
    } else {
        CompleteStep();
    }
}

void FromToTimer::CompleteStep() {
    // Keeps the overshoot so that steps do not drift: 1.1 seconds of a 1 second step leaves 0.1
    // for the next.
    timeElapsed = std::fmod(timeElapsed, duration);
    loopsPassed += 1;
    // The last loop raises onAllLoopsCompleted in place of onLoopCompleted, not both.
    if (loops <= 0 || loopsPassed < loops) onLoopCompleted.Invoke();
    else onAllLoopsCompleted.Invoke();
    loopStarted = true;
}

void FromToTimer::FastForward() {
    // Endless timers have no last loop to jump to, so their count stays and no event is raised.
    if (loops > 0) {
        loopsPassed = loops;
        onAllLoopsCompleted.Invoke();
    }
    if (enabled()) SendUpdate(1.0f);
}

void FromToTimer::OverrideTimeElapsed(float time) {
    if (duration == 0.0f) return;
    // Wraps into one step: 2.5 with a duration of 1 becomes 0.5, and exactly 1 becomes 0.
    timeElapsed = std::fmod(time, duration);
}

void FromToTimer::Restart() {
    SetEnabled(true);
    timeElapsed = 0.0f;
    loopsPassed = 0;
    reverse = false;
}

void FromToTimer::SendUpdateRealTime(float time) {
    OverrideTimeElapsed(time);
    if (duration != 0.0f) SendUpdate(GetT());
}
