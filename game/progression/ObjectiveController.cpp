/*
 * Picks the first list entry whose id is not in the save, builds the matching objective and starts
 * it, then watches it each frame until it completes. Completion raises an event but does not move
 * on by itself; the next entry runs when TryStartNextObjective or its two steps are called. Which
 * entry comes next depends on the completed ids in the save, so an objective has to be claimed
 * before the search will pass it.
 */
#include "game/progression/ObjectiveController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/BuildingObjective.h"
#include "game/progression/CollectObjective.h"
#include "game/progression/LevelObjective.h"
#include "game/progression/ResourceObjective.h"
#include "game/progression/SacrificeObjective.h"
#include "game/publisher/AnalyticEvents.h"

namespace {

// The kind follows the entry's record type; null for any other.
std::unique_ptr<Objective> MakeObjective(const std::shared_ptr<const ObjectiveData>& data) {
    // The first cast that fits decides, so a record type derived from another one here must be
    // tested before its base. A new kind needs its own line, or FindNextObjective skips its
    // entries.
    if (dynamic_cast<const ResourceObjectiveData*>(data.get())) return std::make_unique<ResourceObjective>(data);
    if (dynamic_cast<const BuildingObjectiveData*>(data.get())) return std::make_unique<BuildingObjective>(data);
    if (dynamic_cast<const SacrificeObjectiveData*>(data.get())) return std::make_unique<SacrificeObjective>(data);
    if (dynamic_cast<const LevelObjectiveData*>(data.get())) return std::make_unique<LevelObjective>(data);
    if (dynamic_cast<const CollectObjectiveData*>(data.get())) return std::make_unique<CollectObjective>(data);
    return nullptr;
}

} // namespace

void ObjectiveController::RegisterFields(Engine::TypeBinding<ObjectiveController>& b) {
    b.Field("objectiveList", &ObjectiveController::objectiveList);
}

// An entry of no known kind is passed over: running it would leave the card claiming nothing, and
// every tap paying again.
bool ObjectiveController::FindNextObjective() {
    // Lets go of the old objective before the search, so none is left current when nothing is
    // found. Someone holding its handle can still keep it alive.
    _currentObjective.reset();
    _currentObjectiveData.reset();
    if (!objectiveList) return false;
    const auto& entries = objectiveList->objectives;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (!entry) {
            Engine::Log::Error("Objectives", "entry " + std::to_string(i) + " of the list is empty; skipped");
            continue;
        }
        // Completion goes by id and not by position: with A and C completed in a list of A, B, C,
        // the search stops at B.
        if (SaveController::Player().IsObjectiveCompleted(entry->objectiveId)) continue;
        _currentObjectiveData = entry;
        UpdateCurrentObjective();
        if (_currentObjective) return true;
        Engine::Log::Error("Objectives", entry->objectiveId + " is of no objective kind; skipped");
        _currentObjectiveData.reset();
    }
    return false;
}

void ObjectiveController::UpdateCurrentObjective() {
    _currentObjective = MakeObjective(_currentObjectiveData);
}

void ObjectiveController::StartObjective() {
    if (!_currentObjective) return;
    // Cleared before the start, because the new objective may complete while it is starting and
    // its notice must still go out.
    _currentCompleted = false;
    if (OnBeforeObjectiveStarted.HasListeners()) OnBeforeObjectiveStarted.Invoke();
    // A listener may have replaced or dropped the objective.
    if (!_currentObjective) return;
    _currentObjective->StartObjective();
    Engine::Log::Debug("Objectives", "started " + _currentObjectiveData->objectiveId + " (index " +
                                         std::to_string(GetCurrentObjectiveIndex()) + ")");
    // Raised after the start, so listeners find the references in place. The objective may already
    // be completed by now, with its own notice still to come.
    OnObjectiveStarted.Invoke();
    AnalyticEvents::LevelStart(SaveController::General().analyticsLevel);
}

bool ObjectiveController::TryStartNextObjective() {
    const bool found = FindNextObjective();
    if (found) StartObjective();
    return found;
}

// Compares addresses and not ids, so it finds the list's own record; a copy with the same id gives
// -1.
int ObjectiveController::IndexOf(const ObjectiveData* data) const {
    if (!objectiveList || !data) return -1;
    const auto& entries = objectiveList->objectives;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].get() == data) return static_cast<int>(i);
    return -1;
}

int ObjectiveController::GetCurrentObjectiveIndex() const {
    return IndexOf(_currentObjectiveData.get());
}

// The index counts from 0, so claiming the first entry stores and reports 0.
void ObjectiveController::CompleteAnalyticsLevel(const ObjectiveData& data) {
    const int index = IndexOf(&data);
    SaveController::General().analyticsLevel = index;
    AnalyticEvents::LevelComplete(index);
}

// Only takes the handlers off. The objective stays current and is not marked completed, and a
// second call does nothing more.
void ObjectiveController::AbortCurrentObjective() {
    if (_currentObjective) _currentObjective->UnsubscribeCompleteCheckHandler();
}

// Writes the ids to the save without completing the running objective, which just stops listening.
// It stays current until the next search, which then finds no entry left.
void ObjectiveController::DebugCompleteAllObjectives() {
    if (!objectiveList) return;
    for (const auto& entry : objectiveList->objectives) {
        if (!entry) continue;
        SaveController::Player().AddToCompletedObjectives(entry->objectiveId);
        AbortCurrentObjective();
    }
}

void ObjectiveController::Update() {
    CheckCompletedCurrentObjective();
}

// The condition may be met anywhere in a frame, before or after this runs; the notice always
// comes in a later frame, so listeners see the same timing whatever the update order.
void ObjectiveController::CheckCompletedCurrentObjective() {
    if (_currentCompleted || !_currentObjective || !_currentObjective->IsCompleted()) return;
    // A condition met in frame 100 is held back while the count is still 100 and announced by the
    // first update from frame 101 on.
    if (Engine::Time::frameCount() <= _currentObjective->CompletedFrame()) return;
    // Set before the event, because a listener may start the next objective, which clears the
    // flag. Setting it afterwards would silence that objective's completion.
    _currentCompleted = true;
    Engine::Log::Debug("Objectives", "completed " + _currentObjectiveData->objectiveId);
    OnObjectiveCompleted.Invoke();
}

void ObjectiveController::OnDestroy() {
    // Others may hold the objective's handle beyond this component, so its handlers are removed
    // here and not left to its destructor.
    AbortCurrentObjective();
}

// The events are static and outlive any controller, so handlers from one test would still run in
// the next.
void ObjectiveController::ResetForTests() {
    OnBeforeObjectiveStarted.Clear();
    OnObjectiveStarted.Clear();
    OnObjectiveCompleted.Clear();
    OnObjectiveClaimed.Clear();
    Objective::onObjectiveProgressed.Clear();
}
