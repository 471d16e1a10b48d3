/*
 * Turns elapsed time into a cycle and a time within it, lets the subclass write the value through
 * Apply, and fires the callbacks in order. Advance adds a frame's delta and calls Goto; Complete
 * jumps to the end through the same Goto unless the tween is endless. A callback may kill the
 * tween, so active is tested again after a Fire before more is written.
 */
#include "engine/time/TweenCore.h"

#include <cmath>

#include "engine/scene/World.h"

namespace Engine {

void TweenCore::Advance(float dt) {
    if (!active || paused || complete) return;
    elapsed += dt;
    Goto(elapsed);
}

void TweenCore::Goto(float total) {
    if (!active || total < delay) return;
    const float pos = total - delay;
    const int loopCount = loops < 0 ? 1 : loops;
    const bool ends = duration <= 0.0f || (loops >= 0 && pos >= FullDuration());
    // Going to the end again, when already there, writes and fires nothing a second time.
    if (ends && complete) return;
    if (!started) {
        started = true;
        Startup();
        Fire(onStart);
        if (!active) return;
    }
    int cycle = loopCount - 1;
    float time = duration;
    if (!ends) {
        // With duration 2 and pos 5 this gives cycle 2 and time 1; the loop below first finishes
        // cycles 0 and 1, even if one long frame skipped them.
        cycle = static_cast<int>(std::floor(pos / duration));
        time = pos - duration * static_cast<float>(cycle);
    }
    if (cycle < completedLoops) completedLoops = cycle; // played backwards inside a sequence
    complete = false;
    while (completedLoops < cycle) {
        Apply(duration, completedLoops);
        ++completedLoops;
        Fire(onStepComplete);
        if (!active) return;
    }
    Apply(time, cycle);
    Fire(onUpdate);
    if (!active || !ends) return;
    completedLoops = loopCount;
    complete = true;
    Fire(onStepComplete);
    if (!active) return;
    Fire(onComplete);
}

void TweenCore::Complete() {
    if (!active || complete) return;
    paused = false;
    if (loops >= 0) {
        elapsed = delay + FullDuration();
        Goto(elapsed);
    } else {
        // An endless tween has no last cycle to jump to, so it stops at the end of its current
        // one, without on-step-complete.
        if (!started) {
            started = true;
            Startup();
            Fire(onStart);
        }
        if (!active) return;
        Apply(duration, completedLoops);
        Fire(onUpdate);
        if (!active) return;
        complete = true;
        Fire(onComplete);
    }
    if (active && complete && autoKill && !parent) Kill(false);
}

void TweenCore::Rewind() {
    if (!active) return;
    // Before the start no start values were taken, so there is nothing to write back.
    if (started) OnRewind();
    elapsed = 0.0f;
    completedLoops = 0;
    complete = false;
    paused = true;
}

void TweenCore::Restart() {
    if (!active) return;
    Rewind();
    paused = false;
}

void TweenCore::Kill(bool completeFirst) {
    if (!active) return;
    if (completeFirst) {
        bool wasAutoKill = autoKill;
        autoKill = false; // the kill below is the one that fires on-kill
        Complete();
        autoKill = wasAutoKill;
        if (!active) return;
    }
    MarkDead();
    if (!parent) Fire(onKill);
}

void TweenCore::ReleaseCallbacks() {
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
}

float TweenCore::Progress(float time, int cycle) const {
    float k = duration > 0.0f ? time / duration : 1.0f;
    // Mirrored before easing: a quarter into cycle 1, the ease is evaluated at 0.75.
    if (loopType == LoopType::Yoyo && (cycle & 1)) k = 1.0f - k;
    return Easing::Evaluate(ease, k, overshoot);
}

void TweenCore::Fire(const std::function<void()>& callback) {
    // A throwing callback is logged; the tween goes on like after any callback.
    if (callback) World::Guard("Tween", callback);
}

} // namespace Engine
