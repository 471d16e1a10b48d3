#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

#include "engine/time/RoutineState.h"
#include "engine/time/TweenCore.h"

namespace Engine {

class Object;

// Options and control shared by Tween and Sequence handles. Setters return the handle, so calls
// chain: Tweens::Scale(t, 1.0f, 0.25f).SetEase(Ease::OutBack).OnComplete(f). Setting options after
// the tween started playing has no defined effect, except callbacks. On an empty handle everything
// is a no-op and the queries read false or 0.
template <class Self> class TweenHandle {
public:
    // Seconds before it starts (on-start fires, start values are taken).
    Self SetDelay(float seconds) {
        return Set([&](TweenCore& c) { c.delay = seconds; });
    }
    // Unset means out-quad; overshoot applies to the back eases.
    Self SetEase(Ease ease, float overshoot = Easing::defaultOvershoot) {
        return Set([&](TweenCore& c) {
            c.ease = ease;
            c.overshoot = overshoot;
        });
    }
    // Number of cycles (-1: endless; 0 counts as 1). Endless tweens never complete by themselves.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Set([&](TweenCore& c) {
            c.loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
            c.loopType = type;
        });
    }
    // The end value is an offset from the start value (taken when the delay is over).
    Self SetRelative(bool relative = true) {
        return Set([&](TweenCore& c) { c.relative = relative; });
    }
    // Runs in unscaled time (Time::unscaledDeltaTime): it goes on at time scale 0.
    Self SetUnscaled(bool unscaled = true) {
        return Set([&](TweenCore& c) { c.unscaled = unscaled; });
    }
    // With auto-kill off a complete tween stays alive (and can be restarted or rewound) until killed.
    Self SetAutoKill(bool autoKill = true) {
        return Set([&](TweenCore& c) { c.autoKill = autoKill; });
    }
    // An int id and a string id are separate keys; a tween may carry both.
    Self SetId(int id) {
        return Set([&](TweenCore& c) {
            c.hasIntId = true;
            c.intId = id;
        });
    }
    Self SetId(std::string id) {
        return Set([&](TweenCore& c) { c.stringId = std::move(id); });
    }
    // The object the tween belongs to, for Tweens::Kill(target). An engine Object also binds the
    // tween's life: once it is destroyed the tween is killed without another write.
    Self SetTarget(const Object* object);
    Self SetTarget(const void* target) {
        return Set([&](TweenCore& c) {
            c.target = target;
            c.targetHandle.reset();
        });
    }

    // on-start: when the delay is over, before the first write. on-update: after every write.
    // on-step-complete: at the end of each cycle. on-complete: at the end of the last cycle (not on a
    // kill without completion). on-kill: when the tween dies (auto-kill included).
    Self OnStart(std::function<void()> f) {
        return Set([&](TweenCore& c) { c.onStart = std::move(f); });
    }
    Self OnUpdate(std::function<void()> f) {
        return Set([&](TweenCore& c) { c.onUpdate = std::move(f); });
    }
    Self OnStepComplete(std::function<void()> f) {
        return Set([&](TweenCore& c) { c.onStepComplete = std::move(f); });
    }
    Self OnComplete(std::function<void()> f) {
        return Set([&](TweenCore& c) { c.onComplete = std::move(f); });
    }
    Self OnKill(std::function<void()> f) {
        return Set([&](TweenCore& c) { c.onKill = std::move(f); });
    }

    // Kills it; with complete=true it first jumps to its end (on-complete fires). A tween nested in a
    // sequence is controlled through its sequence: these calls ignore it.
    void Kill(bool complete = false) const {
        if (Root()) _core->Kill(complete);
    }
    void Complete() const {
        if (Root()) _core->Complete();
    }
    void Restart() const {
        if (Root()) _core->Restart();
    }
    void Rewind() const {
        if (Root()) _core->Rewind();
    }

    // Alive (not killed; a complete tween with auto-kill off is still active).
    bool IsActive() const { return _core && _core->active; }
    // Active, not complete and not rewound (also true during the delay).
    bool IsPlaying() const { return IsActive() && !_core->complete && !_core->paused; }
    bool IsComplete() const { return _core && _core->complete; }
    // Seconds of one cycle, or of all cycles (infinity when endless); the delay is not included.
    float Duration(bool includeLoops = true) const {
        if (!_core) return 0.0f;
        return includeLoops ? _core->FullDuration() : _core->duration;
    }
    // Seconds played since the delay ended, of all cycles or within the current one.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const { return _core ? _core->completedLoops : 0; }

    explicit operator bool() const { return static_cast<bool>(_core); }
    const std::shared_ptr<TweenCore>& core() const { return _core; }

    // co_await in a routine or task: resumes in the first Routines slot after the tween completed or
    // died (at once if it already has).
    struct Awaiter {
        std::weak_ptr<TweenCore> tween;
        bool await_ready() const noexcept { return Done(tween); }
        template <class P> void await_suspend(std::coroutine_handle<P> h) const {
            h.promise().state->WaitUntil([t = tween] { return Done(t); });
        }
        void await_resume() const noexcept {}
        static bool Done(const std::weak_ptr<TweenCore>& t) {
            auto c = t.lock();
            return !c || !c->active || c->complete;
        }
    };
    Awaiter operator co_await() const { return Awaiter{_core}; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}
    template <class F> Self Set(F&& apply) {
        if (_core) apply(*_core);
        return static_cast<Self&>(*this);
    }
    bool Root() const { return _core && !_core->parent; }
    std::shared_ptr<TweenCore> _core;
};

// Handle of a tween (property tween, transform shortcut, value tween or delayed call). Copies refer
// to the same tween; the handle keeps no tween alive beyond its kill.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : TweenHandle(std::move(core)) {}

    // Plays from the given end value to the current value, writing the given value at once (with
    // SetRelative called before, from current + value). Call before the tween starts.
    Tween From();
};

} // namespace Engine

namespace Engine {

template <class Self> Self TweenHandle<Self>::SetTarget(const Object* object) {
    return Set([&](TweenCore& c) {
        c.target = object;
        c.targetHandle = object ? object->Handle() : nullptr;
    });
}

template <class Self> float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    if (!_core || _core->elapsed <= _core->delay) return 0.0f;
    float played = _core->elapsed - _core->delay;
    if (_core->loops >= 0 && played > _core->FullDuration()) played = _core->FullDuration();
    if (includeLoops || _core->duration <= 0.0f) return played;
    if (_core->complete) return _core->duration;
    return played - _core->duration * static_cast<float>(_core->completedLoops);
}

} // namespace Engine
