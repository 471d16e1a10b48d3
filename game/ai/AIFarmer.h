#pragma once

#include <string>

#include "engine/nav/IPathAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/base/farms/IFarmable.h"
#include "game/foundation/core/IUpdatable.h"

class Character;
class Farm;
class FarmField;
class FarmerBehaviourTree;

// A villager working its farm's field: walks to a free spot, works it, carries the harvest in a
// small stack and unloads it into the farm's storage.
class AIFarmer : public Engine::Component, public IUpdatable {
public:
    static inline const std::string MOVE = "Move";
    static inline const std::string HOLDING = "Holding_Resource";

    // Shown while the farmer has nothing to do.
    Engine::Ref<Engine::GameObject> idleFx;

    static void RegisterFields(Engine::TypeBinding<AIFarmer>& b);

    // False when no body could be made; the farm then drops this farmer.
    bool Setup(Farm* owner, int capacity);
    void GameUpdate(float deltaTime) override;

    void AddResourceToStorage(int amount, Engine::Transform* visual);
    bool FindTarget();
    void Offload();

    bool IsStorageFull() const { return _storage >= _capacity; }
    bool CanWork() const;
    Engine::Vector3 GetOffloadPosition() const;
    bool IsAnimalFarmer() const { return _animalFarmer; }
    int GetTotalInStorage() const { return _storage; }
    int GetCapacity() const { return _capacity; }
    // The carried stack: the body's holder, or the farmer itself when the body has none.
    Engine::Transform* GetStorageHolder() const;
    // Where the next carried item lands.
    Engine::Vector3 GetStackTopPosition() const;
    bool IsOffloading() const { return _offloading; }
    IFarmable* GetTarget() const { return _targetFarmable.Get(); }
    void ResetTarget() { _targetFarmable.Reset(); }
    Farm* GetFarm() const { return _farm.Get(); }
    Character* GetCharacter() const { return _character.Get(); }
    Engine::IPathAgent* GetPathfinder() const { return _pathfinder.Get(); }
    FarmerBehaviourTree* GetBehaviourTree() const { return _behaviourTree.Get(); }
    bool IsGatherPlaying() const { return _gatherPlaying; }

    void ToggleHoldingAnim(bool value);
    void ToggleMovingAnim(bool value);
    void ToggleIdleFX(bool value);
    void ToggleGatherAnim(bool value);

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine OffloadRoutine();
    void SetBodyBool(const std::string& name, bool value);

    int _storage = 0;
    int _gatherStart = 0;
    int _gatherFinish = 0;
    Engine::Ref<Character> _character;
    Engine::Ref<Engine::IPathAgent> _pathfinder;
    Engine::Ref<Engine::Transform> _storageHolder;
    bool _gatherPlaying = false;
    bool _offloading = false;
    int _capacity = 3;
    Engine::Ref<Farm> _farm;
    Engine::Ref<FarmField> _field;
    Engine::Ref<IFarmable> _targetFarmable;
    bool _animalFarmer = false;
    Engine::Ref<FarmerBehaviourTree> _behaviourTree;
};
