#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/nav/IPathAgent.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/base/resources/PickupObject.h"
#include "game/base/resources/Resource.h"
#include "game/foundation/core/IUpdatable.h"
#include "game/ui/IPointable.h"

namespace Engine {
class Animator;
}

class AIFarmer;
class AnimalBehaviourTree;
class AnimalSpawner;
struct AnimalData;

// A chicken, pig or sheep: roams around its spawner, is carried by the player or a farmer, and
// once out of a storage without a home walks off the map.
class AIAnimal final : public PickupObject, public IUpdatable, public IPointable {
public:
    // The matching resource type is the animal type + 99.
    enum class Type : int32_t { Invalid = 0, Chicken = 1, Pig = 2, Sheep = 3 };

    static inline const Engine::Vector3 SheepOffMapPoint{-85.0f, 0.0f, -20.0f};
    static inline const Engine::Vector3 OffMapPoint{85.0f, 0.0f, 20.0f};
    static constexpr float UnpickableAfterRelease = 1.0f;

    Engine::Ref<Engine::Transform> visualParent;

    static void RegisterFields(Engine::TypeBinding<AIAnimal>& b);

    // The animal carried as `type`; Invalid for a type that is no animal.
    static Type GetAnimalTypeByResourceType(Resource::Type type);

    void Init(const AnimalData& data, Type type, AnimalSpawner* home);
    // With the animal database's data of its kind and no home, as a storage makes its animals.
    void Init(Type type);

    // PickupObject
    void OnConsume() override;
    bool IsPickedUp() override { return PickupObject::IsPickedUp(); }
    void Pickup() override;
    void Release() override;
    bool IsPickable() override;
    void Reparent() override;
    Kind GetPickableType() override { return static_cast<Kind>(_type); }
    void OnStore() override;

    void GameUpdate(float deltaTime) override;
    Engine::Vector3 GetPointerTarget() const override { return transform().position(); }
    std::string GetPointerIcon() const override { return {}; }

    bool IsAvailable() { return !IsPickedUp() && !_stored; }
    bool IsStored() const { return _stored; }
    Type GetAnimalType() const { return _type; }
    Resource::Type GetResourceType() const;
    const std::string& GetIcon() const;
    float IdleTime() const;
    float UnpickableTimer() const { return _unpickableTimer; }
    AnimalSpawner* GetHome() const { return _home.Get(); }
    Engine::IPathAgent* GetPathfinder() const { return _pathfinder.Get(); }

    void GetPickedUpByFarmer(AIFarmer* farmer);
    void Speak();
    void Roam();
    void WanderOffMap();
    void Wait();
    void Stop();
    bool IsMoving() const;
    void PlayTrigger(const std::string& name);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    AIAnimal();
    ~AIAnimal() override;

private:
    Engine::Animator* GetAnimator();
    void ResetTrigger(const std::string& name);
    void SetAgentEnabled(bool value);

    Type _type = Type::Invalid;
    bool _stored = false;
    Engine::Ref<Engine::IPathAgent> _pathfinder;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<AnimalSpawner> _home;
    Engine::Ref<AnimalBehaviourTree> _behaviourTree;
    // A copy: the animal may outlive the database that gave it.
    std::unique_ptr<AnimalData> _data;
    float _unpickableTimer = 0.0f;
    Engine::Ref<Engine::GameObject> _onStoreFX;
};
