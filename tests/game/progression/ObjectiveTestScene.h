/*
 * Provides builders for objective entries and a fixture that holds a headless world with a base, a
 * pointer manager and an objective controller. A test builds entries, hands them to the controller
 * with UseList or StartOnly, raises resource changes with Change and reads the results from the
 * saved records or the log. Much of the state behind this is static, so it is reset both before
 * and after a test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/base/buildings/BaseManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/ObjectiveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIPointerManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ObjectiveTests {

// Returned as mutable so that a builder can fill in its own fields before handing the entry out as
// const. The id doubles as the asset name.
template <class T> std::shared_ptr<T> Entry(const std::string& id) {
    auto entry = std::make_shared<T>();
    entry->objectiveId = id;
    entry->assetName = id;
    return entry;
}

inline std::shared_ptr<const ObjectiveData> Gain(const std::string& id, Resource::Type type, int amount,
                                                 bool multiplier = false) {
    auto entry = Entry<ResourceObjectiveData>(id);
    entry->resource = {type, amount};
    entry->applyGlobalMultiplier = multiplier;
    return entry;
}

inline std::shared_ptr<const ObjectiveData> Reach(const std::string& id, int32_t level) {
    auto entry = Entry<LevelObjectiveData>(id);
    entry->targetLevel = level;
    return entry;
}

inline std::shared_ptr<const ObjectiveData> Collect(const std::string& id, Building::Type owner,
                                                    Resource::Type type, int amount) {
    auto entry = Entry<CollectObjectiveData>(id);
    entry->ownerBuilding = owner;
    entry->resource = {type, amount};
    return entry;
}

inline std::shared_ptr<const ObjectiveData> Build(const std::string& id, Building::Type type, int32_t level) {
    auto entry = Entry<BuildingObjectiveData>(id);
    entry->buildingType = type;
    entry->buildingLevel = level;
    return entry;
}

inline std::shared_ptr<const ObjectiveData> Sacrifice(const std::string& id, Building::Type altar,
                                                      Resource::Type type, int amount) {
    auto entry = Entry<SacrificeObjectiveData>(id);
    entry->sacrificerBuilding = altar;
    entry->resource = {type, amount};
    return entry;
}

// A base with an empty base manager, the objective controller, a recording pointer manager and a
// log that keeps the debug traces; the saved records start new.
class ObjectiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come before the objects are created, so that nothing registered below is
        // wiped again.
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
        The::ResetForTests();
        ObjectiveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        Engine::Log::SetLevel(Engine::LogLevel::Debug);
        // The base is not initialised here. A test that needs buildings adds them first and then
        // calls Init itself.
        base = w.world.CreateGameObject("Base")->AddComponent<BaseManager>();
        The::BaseManager = base;
        pointers = w.world.CreateGameObject("Pointers")->AddComponent<UIPointerManager>();
        The::UIPointerManager = pointers;
        controller = w.world.CreateGameObject("Objectives")->AddComponent<ObjectiveController>();
        The::ObjectiveController = controller;
    }
    void TearDown() override {
        // The world is a member and is destroyed after TearDown, so the global pointers into it
        // are cleared first.
        The::ResetForTests();
        ObjectiveController::ResetForTests();
        GameEvents::ResetForTests();
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
    }

    // Replaces the list without starting anything; selection happens when the controller is next
    // asked for an objective.
    void UseList(std::vector<std::shared_ptr<const ObjectiveData>> entries) {
        auto list = std::make_shared<ObjectiveListData>();
        list->objectives = std::move(entries);
        controller->objectiveList = list;
    }
    // The list's one entry, started through the controller.
    Objective* StartOnly(std::shared_ptr<const ObjectiveData> entry) {
        UseList({std::move(entry)});
        // An EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a pointer does not allow. After a failure the caller may therefore get null.
        EXPECT_TRUE(controller->TryStartNextObjective());
        return controller->GetCurrentObjective();
    }
    std::vector<std::string> Lines(const std::string& channel) const {
        std::vector<std::string> lines;
        for (const auto& entry : w.log->entries)
            if (entry.channel == channel) lines.push_back(entry.message);
        return lines;
    }
    // Raises the event alone. The saved inventory stays as it is, so tests see just the reaction
    // of the handlers.
    static void Change(Resource::Type type, int amount) { GameEvents::OnResourceAmountChangedBy.Invoke(type, amount); }
    static PlayerSave& Player() { return SaveController::Player(); }

    // Owns the objects the plain pointers below refer to; none of those is to be deleted by a
    // test.
    TestSupport::HeadlessWorld w;
    BaseManager* base = nullptr;
    UIPointerManager* pointers = nullptr;
    ObjectiveController* controller = nullptr;
};

} // namespace ObjectiveTests
