/*
 * Declares a scene component whose authored fields choose how an altar is animated and how long
 * each phase lasts, with ToggleInProgress for the lasting look and two awaitable routines for the
 * ritual effects.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

// Shows an altar working while its ritual timer runs and plays the start and end of each ritual,
// by switching prepared objects or through an animator.
class SacrificerAnimationsHandler : public Engine::Component {
public:
    // Code compares only with None and FromTo, so Callback takes the animator path just as
    // Animator does.
    enum class Type : int32_t { None = -1, FromTo = 0, Animator = 1, Callback = 2 };

    Type animationType = Type::None;
    std::vector<Engine::Ref<Engine::GameObject>> inProgressAnimObjects;
    std::vector<Engine::Ref<Engine::GameObject>> startRitualObjects;
    std::vector<Engine::Ref<Engine::GameObject>> endRitualObjects;
    // Delays only the switching on; switching off is immediate.
    float progressStartDelay = 0.0f;
    Engine::Ref<Engine::Animator> animator;
    std::string inProgressBool;
    std::string ritualStartTrigger;
    std::string ritualEndTrigger;
    // Set by hand, not read from the animation, so it has to be kept in step with it.
    float ritualStartDuration = 0.0f;
    float ritualEndDuration = 0.0f;

    static void RegisterFields(Engine::TypeBinding<SacrificerAnimationsHandler>& b);

    void ToggleInProgress(bool value);
    Engine::Routine StartRitualAnim();
    Engine::Routine EndRitualAnim();
    bool InProgress() const { return _inProgress; }

private:
    Engine::Routine ShowInProgressLater();
    void SwitchLook(bool value);
    void Play(const std::vector<Engine::Ref<Engine::GameObject>>& objects, const std::string& trigger);

    // The requested state, which is already true while the look still waits for its delay.
    bool _inProgress = false;
};
