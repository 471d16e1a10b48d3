/*
 * Counts gains of one resource type reported by a global event and completes once the counter
 * reaches a target taken from the objective data. CastData must run first, because the handler and
 * the description read the typed data it stores. A gain then passes from the event to the counter,
 * the progress event and the completion check. The camera and pointer targets are worked out
 * separately, from the deposits known to the base manager.
 */
#include "game/progression/ResourceObjective.h"

#include <algorithm>

#include "game/base/buildings/BaseManager.h"
#include "game/base/character/Player.h"
#include "game/base/resources/ResourceDeposit.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/progression/ObjectiveText.h"

ResourceObjective::~ResourceObjective() {
    // The event is static and its handler captures this object, so the handler has to go before
    // the object does.
    UnsubscribeCompleteCheckHandler();
}

void ResourceObjective::CastData() {
    _objectiveData = static_cast<const ResourceObjectiveData*>(data.get());
    const Resource& resource = _objectiveData->resource;
    _targetAmount = resource.amount;
    if (_objectiveData->applyGlobalMultiplier) {
        // The scaled amount replaces the plain one in the completion check, the progress and the
        // text alike, so the three cannot disagree.
        _targetAmount = Extensions::RoundOffToInt(
            GameUtils::GetCurrentResourceRequirementMultiplier() * static_cast<float>(resource.amount), 5);
    }
}

void ResourceObjective::SubscribeCompleteCheckHandler() {
    // A handle of 0 means not subscribed; without this test a second call would add a second
    // handler and count each gain twice.
    if (_completed || _changeHandler != 0) return;
    _changeHandler = GameEvents::OnResourceAmountChangedBy.Add(
        Guarded<Resource::Type, int>([this](Resource::Type type, int amount) { OnResourceAmountChanged(type, amount); }));
}

void ResourceObjective::UnsubscribeCompleteCheckHandler() {
    if (_changeHandler == 0) return;
    GameEvents::OnResourceAmountChangedBy.Remove(_changeHandler);
    _changeHandler = 0;
}

void ResourceObjective::OnResourceAmountChanged(Resource::Type type, int amount) {
    // Runs before the filter, so a loss or a change of another resource also reaches the pointer.
    TogglePointer(true);
    if (amount <= 0 || type != _objectiveData->resource.type) return;
    // Only positive amounts get here: a gain of 5 followed by a loss of 3 leaves the counter 5
    // higher, not 2.
    AddToCounter(amount);
    onObjectiveProgressed.Invoke();
    CheckObjectiveCompleted();
}

std::string ResourceObjective::GetDescription() {
    return Described(ObjectiveText::Upper("GET " + Resource::TypeName(_objectiveData->resource.type)));
}

float ResourceObjective::GetProgress() {
    return std::clamp(CounterProgress(_targetAmount), 0.0f, 1.0f);
}

std::string ResourceObjective::GetProgressString() {
    return CounterText(_targetAmount);
}

void ResourceObjective::CheckObjectiveCompleted() {
    if (Counter() >= _targetAmount) CompleteObjective();
}

RevealTarget ResourceObjective::GetCameraRevealObject() {
    _reveal = nullptr;
    if (!The::BaseManager) return _reveal;
    const auto deposits = The::BaseManager->GetResourceDepositsByType(_objectiveData->resource.type, true, false);
    const Engine::Transform* player = The::Player ? The::Player->GetCharacterTransform() : nullptr;
    ResourceDeposit* closest =
        Extensions::GetClosest(deposits, player ? player->position() : Engine::Vector3{});
    if (closest) _reveal = RevealTarget::Owned(std::make_shared<CameraRevealObject>(&closest->transform()));
    return _reveal;
}

PointableTarget ResourceObjective::GetPointable() {
    const RevealTarget reveal = GetCameraRevealObject();
    // No base manager or no deposit gives a null reveal target, which clears the pointer target as
    // well.
    Engine::Transform* target = reveal ? reveal->GetTarget() : nullptr;
    pointable = target ? PointableTarget::Owned(std::make_shared<PointableObject>(target)) : nullptr;
    return pointable;
}
