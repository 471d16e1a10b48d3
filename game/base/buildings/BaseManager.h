#pragma once

#include <map>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/base/buildings/Building.h"
#include "game/base/resources/Resource.h"
#include "game/foundation/core/IUpdatable.h"

class AnimalSpawner;
class CombatUnitSpawner;
class Farm;
class ResourceDeposit;
class UnitArea;

// The base scene's registry of buildings by kind, spawners, farms and deposits; initialises them
// and saves the base.
class BaseManager : public Engine::Component, public IUpdatable {
public:
    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void GameUpdate(float deltaTime) override;

    // A new empty list for a kind the base lacks.
    std::vector<Building*> GetBuildingsByType(Building::Type type) const;
    std::vector<ResourceDeposit*> GetResourceDepositsByType(Resource::Type type, bool activeOnly,
                                                            bool excludeDepleted) const;
    std::vector<Building*> GetAllBuildings() const;
    UnitArea* GetUnitArea() const { return _unitArea.Get(); }
    std::vector<CombatUnitSpawner*> GetUnitSpawners() const;

    void SaveBase();

    // Authoring: element indexes are assigned in the editor, never while playing.
    void SetupObjects();
    void ResetAllElementIndexes();
    void CheckDuplicates() const;

private:
    Engine::Routine RevealRoutine();
    std::vector<ICameraRevealObject*> GetObjectsToReveal() const;

    std::vector<Engine::Ref<Building>> _buildings;
    std::vector<Engine::Ref<AnimalSpawner>> _animalSpawners;
    std::vector<Engine::Ref<CombatUnitSpawner>> _combatUnitSpawners;
    std::vector<Engine::Ref<Farm>> _farms;
    std::vector<Engine::Ref<ResourceDeposit>> _resourceDeposits;
    Engine::Ref<UnitArea> _unitArea;
    std::map<Building::Type, std::vector<Engine::Ref<Building>>> _buildingsMap;
};
