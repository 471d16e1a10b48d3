/*
 * Sets up a small base for building tests: a manager, buildings with interaction areas under it,
 * and a driver that plays someone staying in an area. Enter points the driver at a building's
 * area, and StepStays then advances the world until enough stay events have been raised. Saves,
 * game events and The are shared static state, so BaseWorld resets them at both ends of its life
 * and only one should exist at a time.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/buildings/Building.h"
#include "game/base/buildings/BuildingUpgrade.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/buildings/RegisterBuildingComponents.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/core/The.h"
#include "game/progression/ObjectiveController.h"
#include "tests/support/HeadlessWorld.h"

namespace BuildingTests {

// Raises the area's stay event from inside each fixed step while `inside`, the way the trigger
// does, and counts the steps.
class StayDriver : public Engine::Component {
public:
    Engine::Ref<InteractionArea> area;
    bool inside = false;
    int step = 0;
    void FixedUpdate() override {
        // Fixed steps outside an area, or with no area set, are not counted. The count rises
        // before the event, so a handler that reads it sees the number of the current stay.
        if (!inside || !area) return;
        ++step;
        area->OnAreaStay();
    }
    void Leave() {
        inside = false;
        if (area) area->OnAreaExit();
    }
};

inline std::shared_ptr<const BuildingUpgradeData> UpgradeData(std::vector<BuildingLevelRequirement> levels) {
    auto data = std::make_shared<BuildingUpgradeData>();
    data->levelRequirements = std::move(levels);
    return data;
}

inline UnlockCondition PlayerLevelAtLeast(int32_t level) {
    UnlockCondition c;
    c.type = UnlockCondition::Type::PlayerLevel;
    c.value = level;
    return c;
}

inline UnlockCondition BuildingLevelAtLeast(Building::Type type, int32_t level) {
    UnlockCondition c;
    c.type = UnlockCondition::Type::BuildingLevel;
    c.building = type;
    c.value = level;
    return c;
}

// A base manager with buildings under it, each with an area child; the saved records start empty.
class BaseWorld {
public:
    BaseWorld() : w(0.02f) {
        // Must follow the construction of w, which resets the engine time. Frame and fixed step
        // are both 0.02 s, so each frame advances time by one fixed step.
        Engine::Time::SetFixedDeltaTime(0.02f);
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
        The::ResetForTests();
        ObjectiveController::OnBeforeObjectiveStarted.Clear();
        RegisterBuildingComponents(w.registry());
        Engine::GameObject* root = w.world.CreateGameObject("Base");
        manager = root->AddComponent<BaseManager>();
        The::BaseManager = manager;
        driver = w.world.CreateGameObject("Driver")->AddComponent<StayDriver>();
    }
    ~BaseWorld() {
        // This body runs before w is destroyed, so the shared state is reset while the manager and
        // the buildings still exist.
        The::ResetForTests();
        ObjectiveController::OnBeforeObjectiveStarted.Clear();
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
    }

    template <class B = Building>
    B* AddBuilding(const std::string& name, Building::Type type, int32_t elementIndex,
                   std::shared_ptr<const BuildingUpgradeData> data) {
        Engine::GameObject* object = w.world.CreateGameObject(name, &manager->transform());
        auto* building = object->AddComponent<B>();
        building->type = type;
        building->elementIndex = elementIndex;
        // With null data the building gets no BuildingUpgrade component at all.
        if (data) object->AddComponent<BuildingUpgrade>()->data = std::move(data);
        building->interactionArea =
            w.world.CreateGameObject(name + "Area", &object->transform())->AddComponent<InteractionArea>();
        return building;
    }

    void Enter(Building* building) {
        // Raises nothing itself; stays begin with the next fixed step. Entering a second building
        // switches the area without an exit event for the first, unless Leave is called before.
        driver->area = building->interactionArea;
        driver->inside = true;
    }

    // Steps until the driver has run `steps` more stays.
    void StepStays(int steps) {
        // The target is relative: after 3 stays, a call with 2 runs until the count reaches 5.
        // Enter must come first, because the count stands still while the driver is outside and
        // the loop would not end.
        const int target = driver->step + steps;
        while (driver->step < target) w.Step(1);
    }

    TestSupport::HeadlessWorld w;
    BaseManager* manager = nullptr;
    StayDriver* driver = nullptr;
};

} // namespace BuildingTests
