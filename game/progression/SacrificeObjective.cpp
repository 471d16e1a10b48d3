/*
 * Counts sacrifices of one resource type at an altar and guides the player there, or first to an
 * animal spawner when an animal still has to be fetched. CastData has to come before
 * GetReferences, which reads the typed data to find the picker and the altar. Subscribing comes
 * after both, since it needs the sacrificer found there. Each matching sacrifice then raises the
 * counter, reports progress and tests for completion.
 */
#include "game/progression/SacrificeObjective.h"

#include "game/ai/AIAnimal.h"
#include "game/ai/AnimalSpawner.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/character/Player.h"
#include "game/base/controls/CameraRevealObject.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/The.h"
#include "game/progression/ObjectiveText.h"

SacrificeObjective::~SacrificeObjective() {
    UnsubscribeCompleteCheckHandler();
}

void SacrificeObjective::CastData() {
    _objectiveData = static_cast<const SacrificeObjectiveData*>(data.get());
    _targetAmount = _objectiveData->resource.amount;
}

void SacrificeObjective::GetReferences() {
    _picker = nullptr;
    // The picker is looked up for animals only; for other resources it stays null, which later
    // means no carry handler and no spawner target.
    if (_objectiveData->resource.IsAnimal() && The::Player) {
        if (PlayerCharacter* character = The::Player->GetCharacter())
            _picker = character->GetCharacterComponent<Picker>();
    }
    FindObjectiveBuilding();
}

void SacrificeObjective::FindObjectiveBuilding() {
    // Both references are cleared first, so a repeated search cannot leave an altar from an
    // earlier one behind.
    _sacrificer = nullptr;
    _altar = nullptr;
    if (Building* building = SacrificerBuilding()) {
        for (Sacrificer* sacrificer : building->gameObject().GetComponents<Sacrificer>()) {
            // A building can hold several sacrificers; the first that accepts the type wins, and
            // sacrificer and altar are set together so that they always belong to each other.
            if (sacrificer->CanAcceptResourceType(_objectiveData->resource.type)) {
                _sacrificer = sacrificer;
                _altar = building;
                break;
            }
        }
    }
    // Without an accepting sacrificer no event could ever raise the counter, so the objective
    // completes here instead of staying open for good.
    if (!_sacrificer) CompleteObjective();
}

Building* SacrificeObjective::SacrificerBuilding() const {
    if (!The::BaseManager) return nullptr;
    const auto buildings = The::BaseManager->GetBuildingsByType(_objectiveData->sacrificerBuilding);
    // Only the first building of the kind is considered, even when the base has several.
    return buildings.empty() ? nullptr : buildings.front();
}

void SacrificeObjective::SubscribeCompleteCheckHandler() {
    // The sacrifice handle guards both subscriptions, as the carry handler is only added after it
    // in the same call.
    if (_completed || !_sacrificer || _sacrificedHandler != 0) return;
    // Remembers which object was subscribed to, because GetReferences may later point _sacrificer
    // elsewhere while the handle still belongs to this one.
    _subscribedSacrificer = _sacrificer;
    _sacrificedHandler = _sacrificer->onResourceSacrificed.Add(Guarded<Resource::Type>([this](Resource::Type type) {
        if (type != _objectiveData->resource.type) return;
        // Each event counts as one unit, so an amount of 3 takes three matching events.
        AddToCounter(1);
        onObjectiveProgressed.Invoke();
        CheckObjectiveCompleted();
    }));
    if (Picker* picker = _picker.Get()) {
        _subscribedPicker = picker;
        // Picking up or putting down a load can switch the target between spawner and altar, so
        // the pointer is toggled on either change.
        _carryHandler = picker->onCarryStateChanged.Add(Guarded<bool>([this](bool) { TogglePointer(true); }));
    }
}

void SacrificeObjective::UnsubscribeCompleteCheckHandler() {
    // The references may have become null if their object is gone; then there is no event left to
    // remove from, and the handles are simply cleared below.
    if (Sacrificer* sacrificer = _subscribedSacrificer.Get(); sacrificer && _sacrificedHandler != 0)
        sacrificer->onResourceSacrificed.Remove(_sacrificedHandler);
    if (Picker* picker = _subscribedPicker.Get(); picker && _carryHandler != 0)
        picker->onCarryStateChanged.Remove(_carryHandler);
    _subscribedSacrificer = nullptr;
    _subscribedPicker = nullptr;
    _sacrificedHandler = _carryHandler = 0;
}

std::string SacrificeObjective::GetDescription() {
    const std::string text = "SACRIFICE " + Resource::TypeName(_objectiveData->resource.type);
    return Described(ObjectiveText::Upper(Extensions::SplitPascalCase(text, ' ')));
}

float SacrificeObjective::GetProgress() {
    return CounterProgress(_targetAmount);
}

std::string SacrificeObjective::GetProgressString() {
    return CounterText(_targetAmount);
}

void SacrificeObjective::CheckObjectiveCompleted() {
    if (Counter() >= _objectiveData->resource.amount) CompleteObjective();
}

AnimalSpawner* SacrificeObjective::FindSpawnerTarget() const {
    const Picker* picker = _picker.Get();
    // Carrying is asked without a type, so any load sends the player to the altar. A missing
    // picker does the same.
    if (!_objectiveData->resource.IsAnimal() || !picker || picker->IsCarrying() || !The::BaseManager)
        return nullptr;
    const AIAnimal::Type wanted = AIAnimal::GetAnimalTypeByResourceType(_objectiveData->resource.type);
    std::vector<AnimalSpawner*> matching;
    for (AnimalSpawner* spawner : The::BaseManager->GetComponentsInChildren<AnimalSpawner>(true))
        if (spawner->animalType == wanted) matching.push_back(spawner);
    return Extensions::GetClosest(matching, picker->transform().position());
}

RevealTarget SacrificeObjective::GetCameraRevealObject() {
    _reveal = nullptr;
    if (AnimalSpawner* spawner = FindSpawnerTarget()) {
        _reveal = RevealTarget::Owned(std::make_shared<CameraRevealObject>(&spawner->transform()));
        return _reveal;
    }
    // The altar is handed out as a scene target and not kept in _reveal, which stays null on this
    // path; only the spawner's target is built and owned here.
    return RevealTarget::Scene(_sacrificer ? _altar.Get() : nullptr);
}

PointableTarget SacrificeObjective::GetPointable() {
    if (AnimalSpawner* spawner = FindSpawnerTarget()) {
        pointable = PointableTarget::Scene(spawner);
    } else {
        pointable = PointableTarget::Scene(_sacrificer ? _altar.Get() : nullptr);
    }
    return pointable;
}
