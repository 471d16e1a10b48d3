#pragma once

#include "engine/scene/Object.h"
#include "game/base/altars/Sacrificer.h"
#include "game/base/resources/Picker.h"
#include "game/progression/Objective.h"

// Offer units of a resource or animals at an altar of one kind.
class SacrificeObjective : public Objective {
public:
    using Objective::Objective;
    ~SacrificeObjective() override;

    void GetReferences() override;
    void CastData() override;
    void SubscribeCompleteCheckHandler() override;
    void UnsubscribeCompleteCheckHandler() override;
    std::string GetDescription() override;
    // Not clamped: a saved counter above the target shows above 1.
    float GetProgress() override;
    std::string GetProgressString() override;
    void CheckObjectiveCompleted() override;
    // The nearest matching animal spawner while an animal is wanted and none is carried, else the altar.
    RevealTarget GetCameraRevealObject() override;
    PointableTarget GetPointable() override;

private:
    void FindObjectiveBuilding();
    // The spawner to send the player to, or null when the altar is the target.
    class AnimalSpawner* FindSpawnerTarget() const;
    Building* SacrificerBuilding() const;

    const SacrificeObjectiveData* _objectiveData = nullptr;
    Engine::Ref<Sacrificer> _sacrificer;
    // The building of the sacrificer.
    Engine::Ref<Building> _altar;
    Engine::Ref<Picker> _picker;
    int32_t _targetAmount = 0;
    Engine::Ref<Sacrificer> _subscribedSacrificer;
    Engine::Ref<Picker> _subscribedPicker;
    int _sacrificedHandler = 0;
    int _carryHandler = 0;
    RevealTarget _reveal;
};
