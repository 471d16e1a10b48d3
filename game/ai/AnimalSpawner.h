#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/ai/AIAnimal.h"
#include "game/base/farms/IFarmable.h"
#include "game/foundation/core/IUpdatable.h"
#include "game/ui/IPointable.h"

struct AnimalData;

// Owner of at most one living animal: spawns it when the scene starts and a new one some time after
// the last was taken.
class AnimalSpawner final : public Engine::Component, public IUpdatable, public IFarmable, public IPointable {
public:
    AIAnimal::Type animalType = AIAnimal::Type::Invalid;
    float roamRadius = 2.0f;

    static void RegisterFields(Engine::TypeBinding<AnimalSpawner>& b);

    // Only the first call acts.
    void Init();
    bool CanSpawn() const;
    void Spawn();

    void GameUpdate(float deltaTime) override;

    // IFarmable
    bool IsAvailable() override;
    void OnFarm(AIFarmer* farmer) override;
    void SetRespawnTimeFactor(float factor) override { _respawnTimeFactor = factor; }
    Engine::Transform* GetTransform() override { return &transform(); }

    // IPointable
    Engine::Vector3 GetPointerTarget() const override;
    std::string GetPointerIcon() const override { return {}; }

    AIAnimal* GetAnimal() const { return _animal.Get(); }
    AIAnimal::Type GetAnimalType() const { return animalType; }
    // Forgets the animal; the respawn clock starts again.
    void OnConsumed();
    bool IsActive() const { return _active; }
    float SpawnProgress() const { return _spawnProgress; }
    float RespawnTimeFactor() const { return _respawnTimeFactor; }

    void OnEnable() override;
    void OnDisable() override;
    AnimalSpawner();
    ~AnimalSpawner() override;

private:
    std::unique_ptr<AnimalData> _data;
    float _spawnProgress = 0.0f;
    Engine::Ref<AIAnimal> _animal;
    bool _initialized = false;
    bool _active = false;
    float _respawnTimeFactor = 1.0f;
};
