#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/AuthoredEvent.h"
#include "game/presentation/animation/EasingKind.h"

#include <cstdint>

namespace Engine {
template <class T> class TypeBinding;
}

// The timing base of the from-to animations: steps of `duration` seconds, `loops` of them (0 stands
// still, below 0 endless), on the frame's game-time or real-time delta. Time is summed in float, so
// a step ends on the frame after the sum first reaches the duration.
class FromToTimer : public Engine::Component {
public:
    EasingFunction::Function easing = EasingFunction::Linear;
    bool reverse = false;
    bool loopStarted = true;
    float timeElapsed = 0.0f;
    Engine::AuthoredEvent<> onLoopStarted;
    Engine::AuthoredEvent<> onLoopCompleted;
    Engine::AuthoredEvent<> onAllLoopsCompleted;
    float duration = 0.0f;
    int32_t loops = 0;
    int32_t loopsPassed = 0;
    bool restartOnEnable = true;
    bool useUnscaledTime = false;

    static void RegisterFields(Engine::TypeBinding<FromToTimer>& b);

    void OnEnable() override;
    void Update() override;

    virtual void FastForward();
    virtual void SendUpdate(float t) { (void)t; }
    virtual void OverrideTimeElapsed(float time);
    virtual void CompleteStep();
    virtual void Restart();

    // Sets the time, then shows the value of that time.
    void SendUpdateRealTime(float time);
    // The eased progress of the current step, mirrored while `reverse`.
    float GetT() const;

protected:
    FromToTimer() = default;
    bool Idle() const;
};
