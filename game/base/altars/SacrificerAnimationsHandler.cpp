/*
 * Runs two separate strands of altar visuals: a lasting in-progress look, and one-shot effects for
 * the start and end of a ritual. ToggleInProgress records the new state at once, then turns the
 * look off immediately or on after a delay. StartRitualAnim and EndRitualAnim fire their effect
 * and wait out its duration, so a routine that awaits them resumes afterwards. Both strands switch
 * objects for FromTo and drive the animator for the other types, while None shows nothing.
 */
#include "game/base/altars/SacrificerAnimationsHandler.h"

#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"

void SacrificerAnimationsHandler::RegisterFields(Engine::TypeBinding<SacrificerAnimationsHandler>& b) {
    b.Field("animationType", &SacrificerAnimationsHandler::animationType)
        .Field("inProgressAnimObjects", &SacrificerAnimationsHandler::inProgressAnimObjects)
        .Field("startRitualObjects", &SacrificerAnimationsHandler::startRitualObjects)
        .Field("endRitualObjects", &SacrificerAnimationsHandler::endRitualObjects)
        .Field("progressStartDelay", &SacrificerAnimationsHandler::progressStartDelay)
        .Field("animator", &SacrificerAnimationsHandler::animator)
        .Field("inProgressBool", &SacrificerAnimationsHandler::inProgressBool)
        .Field("ritualStartTrigger", &SacrificerAnimationsHandler::ritualStartTrigger)
        .Field("ritualEndTrigger", &SacrificerAnimationsHandler::ritualEndTrigger)
        .Field("ritualStartDuration", &SacrificerAnimationsHandler::ritualStartDuration)
        .Field("ritualEndDuration", &SacrificerAnimationsHandler::ritualEndDuration);
}

void SacrificerAnimationsHandler::ToggleInProgress(bool value) {
    // Repeating the current value does nothing, so a second true cannot start a second wait. With
    // None the state is not even recorded, and InProgress() keeps its old value.
    if (animationType == Type::None || value == _inProgress) return;
    _inProgress = value;
    if (!value) {
        SwitchLook(false);
        return;
    }
    Engine::StartCoroutine(*this, ShowInProgressLater());
}

// Progress may have stopped during the wait; the look then stays off.
Engine::Routine SacrificerAnimationsHandler::ShowInProgressLater() {
    // This delay runs on real time, unlike the ritual waits below.
    co_await Engine::WaitForSecondsRealtime(progressStartDelay);
    if (_inProgress) SwitchLook(true);
}

void SacrificerAnimationsHandler::SwitchLook(bool value) {
    if (animationType == Type::FromTo) {
        for (const auto& object : inProgressAnimObjects)
            if (object) object->SetActive(value);
        return;
    }
    if (Engine::Animator* a = animator.Get()) a->SetBool(inProgressBool, value);
}

void SacrificerAnimationsHandler::Play(const std::vector<Engine::Ref<Engine::GameObject>>& objects,
                                       const std::string& trigger) {
    if (animationType == Type::FromTo) {
        // Objects are switched on and left on; this class does not switch them off again.
        for (const auto& object : objects)
            if (object) object->SetActive(true);
        return;
    }
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

Engine::Routine SacrificerAnimationsHandler::StartRitualAnim() {
    if (animationType == Type::None) co_return;
    Play(startRitualObjects, ritualStartTrigger);
    // The wait takes its full length even if Play found no object or animator to use.
    co_await Engine::WaitForSeconds(ritualStartDuration);
}

Engine::Routine SacrificerAnimationsHandler::EndRitualAnim() {
    if (animationType == Type::None) co_return;
    Play(endRitualObjects, ritualEndTrigger);
    co_await Engine::WaitForSeconds(ritualEndDuration);
}
