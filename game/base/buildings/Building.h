/*
 * Holds a building's identity, level and components, and offers them to saving, camera reveals and
 * pointers through three interfaces. LoadState fills the level and the component list, and Init
 * then connects the events that drive Interact and Refresh. Until LoadState has run, the component
 * lookups find nothing. OnDestroy drops the subscriptions again.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/base/controls/ICameraRevealObject.h"
#include "game/base/buildings/ISaveObject.h"
#include "game/ui/IPointable.h"

class BuildingComponent;
class InteractionArea;

// A base building: its kind, its saved level, its interaction area and the components that give it
// behaviour, run in ascending priority.
class Building : public Engine::Component, public ISaveObject, public ICameraRevealObject, public IPointable {
public:
    // Each value is written out, so a kind can be inserted without shifting the others. Invalid is
    // what a building has until its type is set.
    enum class Type : int32_t {
        Invalid = 0,
        CthulhuAltar = 1,
        CthulhuStatue = 2,
        Cauldron = 100,
        Volcano = 101,
        PumpkinField = 200,
        SheepField = 201,
        ChickenField = 202,
        MushroomField = 203,
        PumpkinFarm = 300,
        SheepFarm = 301,
        ChickenFarm = 302,
        MushroomFarm = 303,
        VillageArea = 400,
        MilitaryArea = 401,
        SpearmenBarracks = 500,
        SkeletonBarracks = 501,
        ArcherBarracks = 502,
        ShieldsmanBarracks = 503,
        AlchemistBarracks = 504,
        BerserkerBarracks = 505,
        WorshipHouse = 601,
        WitchHut = 700,
        ComingSoon = 800
    };

    Type type = Type::Invalid;
    // Raised with the new level, after the components have reacted and before the building is
    // saved.
    Engine::Event<int32_t> onLevelUp;
    Engine::Ref<InteractionArea> interactionArea;
    // Key of the building's save record; with the default of 0, SaveObject writes nothing.
    int32_t elementIndex = 0;

    static void RegisterFields(Engine::TypeBinding<Building>& b);

    // ISaveObject
    int32_t ElementIndex() const override { return elementIndex; }
    void SetElementIndex(int32_t index) override { elementIndex = index; }
    void SaveObject() override;
    // ICameraRevealObject
    Engine::Transform* GetTarget() override;
    Engine::Routine OnReveal() override;
    // IPointable: pointers aim at the interaction area.
    Engine::Vector3 GetPointerTarget() const override;
    std::string GetPointerIcon() const override { return {}; }

    // Reads the level and the components' saved data from the base record. The base manager loads
    // every building before any initialises, so conditions on other buildings see their real levels.
    void LoadState();
    virtual void Init();
    virtual void LevelUp();

    // Returns the first match in priority order, or null if there is none. An empty reference
    // fails the cast and is skipped.
    template <class T> T* GetBuildingComponent() const {
        for (const auto& component : _buildingComponents)
            if (auto* found = dynamic_cast<T*>(component.Get())) return found;
        return nullptr;
    }
    // Assigns the out parameter in either case, so it is null after a false result.
    template <class T> bool TryGetBuildingComponent(T*& component) const {
        component = GetBuildingComponent<T>();
        return component != nullptr;
    }
    // Keeps priority order and gives an empty list if nothing matches.
    template <class T> std::vector<T*> TryGetBuildingComponents() const {
        std::vector<T*> found;
        for (const auto& component : _buildingComponents)
            if (auto* t = dynamic_cast<T*>(component.Get())) found.push_back(t);
        return found;
    }
    std::vector<BuildingComponent*> GetBuildingComponents() const;

    Type GetBuildingType() const { return type; }
    int32_t GetLevel() const { return _level; }
    InteractionArea* GetInteractionArea() const;

    bool CanBeBuiltOrUpgraded() const;
    bool UnlockedThisLevel() const;
    bool UpgradesThisLevel() const;
    bool CanInteractWithAnyComponent() const;

    void AddInteractionBlocker(BuildingComponent* blocker);
    void RemoveInteractionBlocker(BuildingComponent* blocker);
    // A single remaining blocker is enough to stop Interact and Refresh.
    bool IsBlocked() const { return !_interactionBlockers.empty(); }

    void Interact();
    void OnAreaExited();
    void Refresh();
    void GameUpdate(float deltaTime);

    void OnDestroy() override;

protected:
    void CheckShowInteractionArea();

private:
    void Unsubscribe();

    std::vector<Engine::Ref<BuildingComponent>> _buildingComponents;
    // Can hold the same component more than once, since adding does not check; each removal takes
    // out one entry.
    std::vector<Engine::Ref<BuildingComponent>> _interactionBlockers;
    int32_t _level = 0;
    // Set by LoadState so that Init does not read the save a second time.
    bool _loaded = false;
    // The area that holds the stay and exit handlers, kept apart from interactionArea so that they
    // are removed from the right one.
    Engine::Ref<InteractionArea> _subscribedArea;
    int _stayHandler = 0;
    int _exitHandler = 0;
    // 0 means there is no subscription to remove.
    int _objectiveHandler = 0;
};
