/*
 * Counts gains of one resource type in the player's saved counter until the target amount is
 * reached. The handler on the global resource event adds each gain, reports progress and runs the
 * check. The counter belongs to the save and not to this object, so a newly made objective goes on
 * from the stored count until a claim sets it back to 0.
 */
#include "game/progression/CollectObjective.h"

#include <algorithm>

#include "game/base/buildings/BaseManager.h"
#include "game/base/controls/CameraRevealObject.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/progression/ObjectiveText.h"
#include "game/ui/PointableObject.h"

CollectObjective::~CollectObjective() {
    UnsubscribeCompleteCheckHandler();
    // The base destructor releases its own target field, not this one, so the pointer comes off
    // here while the handle still keeps the target alive.
    ReleasePointer(_pointable);
}

void CollectObjective::CastData() {
    _objectiveData = static_cast<const CollectObjectiveData*>(data.get());
    _targetAmount = _objectiveData->resource.amount;
}

void CollectObjective::GetReferences() {
    FindObjectiveStorage();
}

void CollectObjective::FindObjectiveStorage() {
    _storage = nullptr;
    if (The::BaseManager) {
        const auto buildings = The::BaseManager->GetBuildingsByType(_objectiveData->ownerBuilding);
        if (!buildings.empty()) {
            for (ResourceStorage* storage : buildings.front()->GetComponentsInChildren<ResourceStorage>(true)) {
                if (storage->storageType == _objectiveData->resource.type) {
                    _storage = storage;
                    break;
                }
            }
        }
    }
    // With no base or no matching storage there is nothing to show, and the objective completes at
    // once.
    if (!_storage) CompleteObjective();
}

void CollectObjective::SubscribeCompleteCheckHandler() {
    if (_completed || _changeHandler != 0) return;
    _changeHandler = GameEvents::OnResourceAmountChangedBy.Add(
        Guarded<Resource::Type, int>([this](Resource::Type type, int amount) {
            // Spending does not lower the count: changes of +5, -3 and +4 leave it 9 higher.
            if (amount < 0 || type != _objectiveData->resource.type) return;
            // The count goes up before the event, so listeners read the new number. The check
            // comes last because it may complete the objective and remove this very handler.
            AddToCounter(amount);
            onObjectiveProgressed.Invoke();
            CheckObjectiveCompleted();
        }));
}

void CollectObjective::UnsubscribeCompleteCheckHandler() {
    if (_changeHandler == 0) return;
    GameEvents::OnResourceAmountChangedBy.Remove(_changeHandler);
    _changeHandler = 0;
}

std::string CollectObjective::GetDescription() {
    const std::string name = Extensions::SplitPascalCase(Resource::TypeName(_objectiveData->resource.type), ' ');
    return Described(ObjectiveText::Upper("COLLECT " + name));
}

float CollectObjective::GetProgress() {
    // The counter can run past the target: 12 of 10 gives 1.2, which is cut to 1.
    return std::clamp(CounterProgress(_targetAmount), 0.0f, 1.0f);
}

std::string CollectObjective::GetProgressString() {
    return CounterText(_targetAmount);
}

void CollectObjective::CheckObjectiveCompleted() {
    if (Counter() >= _objectiveData->resource.amount) CompleteObjective();
}

RevealTarget CollectObjective::GetCameraRevealObject() {
    _reveal = nullptr;
    if (ResourceStorage* storage = _storage.Get())
        _reveal = RevealTarget::Owned(std::make_shared<CameraRevealObject>(&storage->transform()));
    return _reveal;
}

PointableTarget CollectObjective::GetPointable() {
    // The pointer manager is given the target's address for both on and off, so the same object
    // has to be handed out each time. While the storage is missing the handle stays empty and the
    // next call tries again.
    if (!_pointable) {
        if (ResourceStorage* storage = _storage.Get())
            _pointable = PointableTarget::Owned(std::make_shared<PointableObject>(&storage->transform()));
    }
    return _pointable;
}
