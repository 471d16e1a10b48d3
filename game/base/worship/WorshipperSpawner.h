#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/base/buildings/BuildingComponent.h"

// Adds one follower each time its building reaches one of its levels. Nothing is saved, so each
// scene start spawns again one follower per level already reached.
class WorshipperSpawner : public BuildingComponent {
public:
    Engine::Ref<Engine::Transform> spawnPoint;
    // Ascending building levels.
    std::vector<int32_t> spawnAtBuildingLevels;

    static void RegisterFields(Engine::TypeBinding<WorshipperSpawner>& b);

    int32_t Priority() const override { return std::numeric_limits<int32_t>::max(); }
    void Init(Building* owner) override;
    void Refresh() override;
    bool CanDoAction() const override { return false; }
    bool DoAction() override { return false; }

    void CheckShouldSpawn(int32_t level);

private:
    void Spawn();

    int32_t _prevSpawnAtLevel = -1;
};
