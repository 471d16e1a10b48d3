#pragma once

#include "engine/core/Event.h"
#include "engine/render/Gradient.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

class ParticleSystem;

// Implemented by components that want to hear when the particle system on their object stops.
class IParticleSystemStoppedReceiver {
public:
    virtual ~IParticleSystemStoppedReceiver() = default;
    virtual void OnParticleSystemStopped() = 0;
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// A particle effect without particles: it plays for `duration` seconds (again and again when it loops)
// and tells when it stopped. Time advances in the system's update by the frame's scaled delta, or the
// unscaled one with `useUnscaledTime`, times `simulationSpeed`. A one-shot system stops on the frame
// its time reaches the duration; Stop takes effect on the next update. Either way the `stopped` event
// is raised and OnParticleSystemStopped is called on the object's receivers, once per stop.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxGradient startColor;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color;
    };

    MainModule main;
    ColorOverLifetimeModule colorOverLifetime;

    static void RegisterFields(TypeBinding<ParticleSystem>& b);

    // With children, the systems on descendant objects follow too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return _state == State::Playing; }
    bool isEmitting() const { return _state == State::Playing; }
    bool isStopped() const { return _state == State::Stopped; }
    float duration() const { return main.duration; }
    // Seconds into the current cycle.
    float time() const { return _time; }
    // How often Clear ran (there are no particles to count headless).
    int clearCount() const { return _clearCount; }

    Event<ParticleSystem&> stopped;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Stopping };
    template <class F> void ForSystems(bool withChildren, F&& call);
    void PlayOne();
    void StopOne(ParticleSystemStopBehavior behavior);
    void FinishStop();

    State _state = State::Stopped;
    float _time = 0.0f;
    int _clearCount = 0;
};

} // namespace Engine
