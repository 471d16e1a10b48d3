#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"
#include "game/foundation/data/ObjectiveListData.h"
#include "game/progression/Objective.h"

// Runs the base's objective list: one objective at a time, the first whose id the player has not
// completed, and the static events the base listens to.
class ObjectiveController : public Engine::Component {
public:
    Engine::AssetRef<ObjectiveListData> objectiveList;

    // Raised just before an objective starts; buildings refresh their unlock state on it.
    static inline Engine::Event<> OnBeforeObjectiveStarted;
    static inline Engine::Event<> OnObjectiveStarted;
    // Raised in the frame after the running objective's condition was met, once.
    static inline Engine::Event<> OnObjectiveCompleted;
    // Never raised.
    static inline Engine::Event<> OnObjectiveClaimed;

    static void RegisterFields(Engine::TypeBinding<ObjectiveController>& b);

    static int SubscribeOnObjectiveClaimed(Engine::Event<>::Handler handler) {
        return OnObjectiveClaimed.Add(std::move(handler));
    }
    static void UnsubscribeOnObjectiveClaimed(int id) { OnObjectiveClaimed.Remove(id); }

    // False when every entry is completed; then no objective runs.
    bool FindNextObjective();
    void StartObjective();
    bool TryStartNextObjective();
    Objective* GetCurrentObjective() const { return _currentObjective.get(); }
    // A handle that keeps the objective alive for whoever shows it after the next one is made.
    std::shared_ptr<Objective> GetCurrentObjectiveHandle() const { return _currentObjective; }
    // The running entry's place in the list; -1 when none runs.
    int GetCurrentObjectiveIndex() const;
    void CompleteAnalyticsLevel(const ObjectiveData& data);
    void AbortCurrentObjective();
    void DebugCompleteAllObjectives();

    void Update() override;
    void OnDestroy() override;

    static void ResetForTests();

private:
    void UpdateCurrentObjective();
    int IndexOf(const ObjectiveData* data) const;
    void CheckCompletedCurrentObjective();

    bool _currentCompleted = false;
    std::shared_ptr<Objective> _currentObjective;
    std::shared_ptr<const ObjectiveData> _currentObjectiveData;
};
