/*
 * Runs scene actions tied to objective ids that the save lists as completed. The list is checked
 * once in Start, which catches objectives completed before this scene, and again each time an
 * objective is about to start while the component is enabled. Fired entries are removed from the
 * list, which is what keeps them from repeating.
 */
#include "game/progression/ObjectiveListener.h"

#include "game/foundation/data/DataRecordReader.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/ObjectiveController.h"

namespace Engine {

// Has to stand before RegisterFields, which needs this reader for the elements of the events list.
template <> struct FieldTraits<ObjectiveListener::ObjectiveCompleteEvent> {
    static void Read(const nlohmann::json& v, ObjectiveListener::ObjectiveCompleteEvent& out, LoadContext& ctx) {
        DataRecordReader(v, ctx).Field("objectiveId", out.objectiveId).Field("onCompleted", out.onCompleted).Finish();
    }
};

} // namespace Engine

void ObjectiveListener::RegisterFields(Engine::TypeBinding<ObjectiveListener>& b) {
    b.Field("events", &ObjectiveListener::events);
}

void ObjectiveListener::OnEnable() {
    // The id guards against adding a second handler, which OnDisable could not remove.
    if (_handler == 0)
        _handler = ObjectiveController::OnBeforeObjectiveStarted.Add([this] { OnBeforeObjectiveStarted(); });
}

void ObjectiveListener::OnDisable() {
    if (_handler != 0) ObjectiveController::OnBeforeObjectiveStarted.Remove(_handler);
    _handler = 0;
}

void ObjectiveListener::Start() {
    OnBeforeObjectiveStarted();
}

// The due entries leave the list before any action runs, so an action that starts an objective
// cannot fire them a second time.
void ObjectiveListener::OnBeforeObjectiveStarted() {
    std::vector<ObjectiveCompleteEvent> due;
    // Walking backwards, an erase shifts only entries already visited. It also means that due
    // entries fire last first: 2 before 0.
    for (size_t i = events.size(); i-- > 0;) {
        if (!SaveController::Player().IsObjectiveCompleted(events[i].objectiveId)) continue;
        due.push_back(std::move(events[i]));
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const ObjectiveCompleteEvent& entry : due) entry.onCompleted.Invoke();
}
