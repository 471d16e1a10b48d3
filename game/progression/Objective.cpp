/*
 * Holds the life cycle shared by the objective kinds: start, complete, claim, plus the saved
 * counter and the pointer on the target. Completing only sets a flag and detaches the objective;
 * ObjectiveController polls that flag and raises the event. Claiming is a separate step that
 * writes the id to the save. One counter in the save serves whichever objective is running.
 */
#include "game/progression/Objective.h"

#include <algorithm>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/ObjectiveController.h"
#include "game/ui/core/UIManager.h"
#include "game/ui/UIPointerManager.h"

Objective::Objective(std::shared_ptr<const ObjectiveData> data) : data(std::move(data)) {}

// Each kind drops its own handlers in its destructor; what is left here is the pointer of a target
// made by this objective, which would otherwise outlive it in the pointer manager.
Objective::~Objective() {
    ReleasePointer(pointable);
}

// The order matters: the references are found through the cast record, and handlers are added to
// what was found. The check comes last, so a condition that already holds completes the objective
// and takes those handlers off again.
void Objective::StartObjective() {
    CastData();
    GetReferences();
    SubscribeCompleteCheckHandler();
    CheckObjectiveCompleted();
}

// Fills in the record and references without listening or checking. A kind may still complete in
// here when it finds nothing to aim at.
void Objective::PrepareObjective() {
    CastData();
    GetReferences();
}

void Objective::TogglePointer(bool on) {
    // Holding the old target keeps a target this objective made alive until its pointer is released.
    const PointableTarget old = pointable;
    const PointableTarget current = GetPointable();
    UIPointerManager* pointers = The::UIPointerManager.Get();
    if (!pointers) return;
    // Handles are equal when they resolve to the same address, so an unchanged target is not
    // switched off first.
    if (old && !(old == current)) pointers->TogglePointer(old.Get(), false);
    if (!current) return;
    pointers->TogglePointer(current.Get(), on);
    if (on) pointers->OverridePointerIcon(current.Get(), GetIcon());
}

// Can run twice during one start, from the search and again from the check. The repeat changes
// nothing: the frame is kept and the handlers are already gone.
void Objective::CompleteObjective() {
    MarkCompleted();
    UnsubscribeCompleteCheckHandler();
    TogglePointer(false);
}

void Objective::ClaimObjective() {
    _claimed = true;
    SaveController::Player().AddToCompletedObjectives(data->objectiveId);
    // The next objective shares this counter and would otherwise start with the amount collected
    // for this one.
    SaveController::Player().currentObjectiveIntValue = 0;
    Engine::Log::Debug("Objectives", "claimed " + data->objectiveId);
    if (The::ObjectiveController) The::ObjectiveController->CompleteAnalyticsLevel(*data);
    UIManager::TryRateAfterObjective(data->objectiveId);
}

void Objective::DebugAbort() {
    UnsubscribeCompleteCheckHandler();
}

void Objective::DebugComplete() {
    UnsubscribeCompleteCheckHandler();
    MarkCompleted();
    UnsubscribeCompleteCheckHandler();
    TogglePointer(false);
}

void Objective::MarkCompleted() {
    // The first completion fixes the frame. If a repeat in a later frame moved it, the
    // controller's notice would be put off again.
    if (!_completed) _completedFrame = Engine::Time::frameCount();
    _completed = true;
}

void Objective::AddToCounter(int amount) {
    int32_t& counter = SaveController::Player().currentObjectiveIntValue;
    // Summed in 64 bits so the overflow can be seen: 2147483640 plus 10 is 2147483650, stored as
    // 2147483647.
    const int64_t sum = static_cast<int64_t>(counter) + amount;
    counter = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
}

int32_t Objective::Counter() {
    return SaveController::Player().currentObjectiveIntValue;
}

std::string Objective::CounterText(int32_t target) {
    // A counter of 12 with target 10 shows as 10/10, and -3 as 0/10. The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    const int32_t shown = std::clamp(Counter(), 0, std::max(0, target));
    return Engine::Format("{0}/{1}", {static_cast<int64_t>(shown), static_cast<int64_t>(target)});
}

float Objective::CounterProgress(int32_t target) {
    if (target <= 0) return 1.0f;
    // Not clamped: 15 of 10 gives 1.5, so callers that need a range of 0 to 1 limit it themselves.
    return static_cast<float>(Counter()) / static_cast<float>(target);
}

std::string Objective::Described(const std::string& generated) const {
    return data->descriptionOverride.empty() ? generated : data->descriptionOverride;
}

void Objective::ReleasePointer(const PointableTarget& target) {
    UIPointerManager* pointers = The::UIPointerManager.Get();
    if (pointers && target) pointers->TogglePointer(target.Get(), false);
}
