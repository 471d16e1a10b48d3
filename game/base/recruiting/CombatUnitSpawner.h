/*
 * Declares a building component that recruits on a timer and holds the state behind it: the
 * capacity from the building level, the number recruited so far and the time towards the next one.
 * Other code can read these through the accessors, or add recruits directly with Spawn.
 */
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/base/buildings/BuildingComponent.h"
#include "game/foundation/data/CombatUnitSpawnerData.h"

class UIUnitSpawnerProgress;

// The army-recruiting component of a barracks: once built, one recruit a second up to the level's
// capacity, standing by the barracks and counted in the army record.
class CombatUnitSpawner : public BuildingComponent {
public:
    static constexpr float SpawnIntervalSeconds = 1.0f;

    Engine::AssetRef<CombatUnitSpawnerData> data;
    Engine::Ref<Engine::Transform> spawnPoint;
    Engine::Vector3 uiOffset{};
    Engine::Ref<Engine::ParticleSystem> inProgressVfx;

    static void RegisterFields(Engine::TypeBinding<CombatUnitSpawner>& b);

    int32_t Priority() const override { return std::numeric_limits<int32_t>::max(); }
    void Init(Building* owner) override;
    void GameUpdate(float deltaTime) override;
    void Refresh() override;
    void OnBuildingLevelUp(int32_t level) override;
    bool DoAction() override { return false; }

    void OnEnable() override;
    void OnDisable() override;

    // Not limited to the free places: a count of 5 at 8 of 10 gives 13. Zero or less does nothing.
    void Spawn(int32_t count);
    void UpdateCapacity();
    void RefreshProgressUI();
    void ToggleInProgressVfx(bool value);
    // Share of the current wait; it can pass 1 when the last tick overshoots the interval.
    float Progress() const { return _spawnInterval > 0.0f ? _spawnTimer / _spawnInterval : 0.0f; }

    int32_t capacity() const { return _capacity; }
    int32_t spawnedUnits() const { return _spawnedUnits; }
    bool atCapacity() const { return _atCapacity; }
    // Null when no widget was created or it has been destroyed.
    UIUnitSpawnerProgress* progressUi() const { return _uiProgress.Get(); }

private:
    void OnSkipToFullArmy();
    bool HasKnownUnit() const;

    Engine::Ref<UIUnitSpawnerProgress> _uiProgress;
    float _spawnTimer = 0.0f;
    float _spawnInterval = SpawnIntervalSeconds;
    int32_t _capacity = 0;
    int32_t _spawnedUnits = 0;
    // Kept apart from the two counts because it stays false at 0 of 0, where nothing has been
    // recruited yet.
    bool _atCapacity = false;
    int _skipHandler = 0;
    bool _listening = false;
};
