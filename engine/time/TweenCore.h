#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/scene/Object.h"
#include "engine/time/Ease.h"

namespace Engine {

class TweenManager;
class SequenceCore;

// How a looping tween starts its next cycle.
enum class LoopType {
    Restart,    // jumps back to the start
    Yoyo,       // plays backwards, then forwards again
    Incremental // goes on from the end by the same change (sequences: like Restart)
};

// Shared state and the time logic of every tween (property tweens, sequences, delayed calls).
// Game code uses the Tween and Sequence handles; this is the engine's side.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // Options.
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Easing::defaultEase;
    float overshoot = Easing::defaultOvershoot;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    bool autoKill = true;
    bool hasIntId = false;
    int intId = 0;
    std::string stringId;
    const void* target = nullptr;
    std::shared_ptr<ObjectHandle> targetHandle;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    TweenManager* manager = nullptr;
    SequenceCore* parent = nullptr;
    bool active = true;
    bool started = false; // past the delay once: start values taken, on-start fired
    bool complete = false;
    bool paused = false;
    bool fromApplied = false;
    float elapsed = 0.0f; // total time including the delay, summed in float
    int completedLoops = 0;

    // Length of all loops without the delay (infinity when endless).
    float FullDuration() const {
        return loops < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
    }
    // Delay plus all loops; endless tweens count one loop (their length inside a sequence).
    float Span() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }
    bool TargetAlive() const { return !targetHandle || targetHandle->alive; }

    // Root tweens: time passes. Returns once the tween is complete, killed or paused.
    void Advance(float dt);
    // Shows the tween at `total` seconds from its beginning (delay included), firing the callbacks
    // passed on the way forward.
    void Goto(float total);
    void Complete();
    void Rewind();  // back to the start values, paused
    void Restart(); // from the start (delay included), playing
    // Marks it dead (children too); fires on-kill for a root tween. No write happens afterwards.
    void Kill(bool completeFirst);

    // Applies a "from" tween's start value at once.
    virtual void ApplyFrom() {}
    virtual void MarkDead() { active = false; }
    // Drops callbacks and accessors once dead (they may hold handles to the tween itself).
    virtual void ReleaseCallbacks();

protected:
    // Takes the start values (once, when the delay is over).
    virtual void Startup() {}
    // Writes the value at `time` in [0, duration] of loop `cycle` (0-based).
    virtual void Apply(float time, int cycle) = 0;
    // Writes the start values again (sequences rewind their children).
    virtual void OnRewind() { Apply(0.0f, 0); }

    // Eased progress of a cycle, in [0, 1] for plain eases; yoyo cycles run backwards.
    float Progress(float time, int cycle) const;
    void Fire(const std::function<void()>& callback);

    friend class SequenceCore;
};

} // namespace Engine
