/*
 * Runs each system as a small state machine driven by Update. Play rewinds the time and enters
 * Playing; a one-shot that reaches its duration, or a Stop that has set Stopping, ends in
 * FinishStop, which tells the listeners. Play, Stop and Clear go through ForSystems, which applies
 * the step to this system alone or to those of the hierarchy.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
// Float frame deltas rarely sum to a duration exactly; this much short still counts as reached, so a
// duration of a whole number of frames ends on that frame.
constexpr float kTimeSlack = 1e-5f;
} // namespace

void ParticleSystem::RegisterFields(TypeBinding<ParticleSystem>& b) {
    using P = ParticleSystem;
    b.Field("duration", [](P& p, const nlohmann::json& v, LoadContext& ctx) {
        ReadField(v, p.main.duration, ctx);
        if (p.main.duration < 0.0f) ctx.Fail("a duration cannot be negative");
    });
    b.Field("loop", [](P& p, const nlohmann::json& v, LoadContext& ctx) { ReadField(v, p.main.loop, ctx); });
    b.Field("playOnAwake",
            [](P& p, const nlohmann::json& v, LoadContext& ctx) { ReadField(v, p.main.playOnAwake, ctx); });
    b.Field("startColor",
            [](P& p, const nlohmann::json& v, LoadContext& ctx) { ReadField(v, p.main.startColor, ctx); });
    b.Field("simulationSpeed", [](P& p, const nlohmann::json& v, LoadContext& ctx) {
        ReadField(v, p.main.simulationSpeed, ctx);
    });
    b.Field("useUnscaledTime", [](P& p, const nlohmann::json& v, LoadContext& ctx) {
        ReadField(v, p.main.useUnscaledTime, ctx);
    });
    b.Field("colorOverLifetime", [](P& p, const nlohmann::json& v, LoadContext& ctx) {
        ReadField(v, p.colorOverLifetime.color, ctx);
        // Giving the field at all switches the module on.
        p.colorOverLifetime.enabled = true;
    });
}

template <class F> void ParticleSystem::ForSystems(bool withChildren, F&& call) {
    if (!withChildren) return call(*this);
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>()) call(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& s) { s.StopOne(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { ++s._clearCount; });
}

void ParticleSystem::PlayOne() {
    // Playing a playing system goes on where it is.
    if (_state == State::Playing) return;
    // Also reached from Stopping: playing again before the next update cancels the pending stop,
    // which is then never announced.
    _state = State::Playing;
    _time = 0.0f;
}

void ParticleSystem::StopOne(ParticleSystemStopBehavior behavior) {
    // A second Stop before the update does nothing, so it neither announces twice nor counts
    // another clear.
    if (_state != State::Playing) return;
    _state = State::Stopping;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ++_clearCount;
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() {
    // An inactive effect is simply gone; nobody is told it stopped.
    _state = State::Stopped;
    _time = 0.0f;
}

void ParticleSystem::Update() {
    if (_state == State::Stopping) return FinishStop();
    if (_state != State::Playing) return;
    float delta = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    _time += delta * main.simulationSpeed;
    // With a duration of 0.1, a time of 0.099995 plus the slack is 0.100005 and counts as reached.
    if (_time + kTimeSlack < main.duration) return;
    if (main.loop) {
        // Zero-length loops would spin forever; they just start over each frame.
        _time = main.duration > 0.0f ? std::max(0.0f, _time - main.duration) : 0.0f;
        return;
    }
    // Drops the overshoot, so listeners read exactly the duration from time().
    _time = main.duration;
    FinishStop();
}

void ParticleSystem::FinishStop() {
    // Set before anyone is told, so a listener that calls Play starts a new run instead of being
    // ignored as already playing.
    _state = State::Stopped;
    stopped.Invoke(*this);
    // Collected before the first call and tested again before each one, since a callback may
    // remove a later receiver.
    std::vector<Ref<IParticleSystemStoppedReceiver>> receivers;
    for (auto* r : gameObject().GetComponents<IParticleSystemStoppedReceiver>()) receivers.emplace_back(r);
    for (auto& receiver : receivers) {
        if (receiver) World::Guard("OnParticleSystemStopped", [&] { receiver->OnParticleSystemStopped(); });
    }
}

} // namespace Engine
